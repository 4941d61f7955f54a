// Writes the Windows clipboard's text to the standard output in UTF-8, as the
// clipboard holds it (line ends included), for scripts/test-windows: what a
// Windows program that pastes gets. Wine's copy on the X display is not
// that: Wine turns its line ends into the X convention.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

int main() {
    if (!OpenClipboard(nullptr)) return 1;
    std::string utf8;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            if (size > 0) {
                utf8.resize(static_cast<std::size_t>(size));
                WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
                utf8.pop_back();  // the terminating zero
                found = true;
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!found) return 2;
    _setmode(_fileno(stdout), _O_BINARY);  // no line-end translation
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}
