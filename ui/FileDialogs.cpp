#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace tesvana {
namespace {

// The columns of QFileSystemModel.
enum Column { Name, Size, Type, Modified };

// The dialog's list with the size, type and date columns in our words:
// "4,9 kB", "Archivo TSV" or "Carpeta", "15/12/2026 16:58". The toolkit's
// would be "4.88 KiB", the desktop's English name of the type and "15 Dec
// 2026" under an English locale.
class SpanishFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const bool folder = files->isDir(source);
        switch (index.column()) {
            case Size:
                return folder ? QString() : QLocale().formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
            case Type: {
                if (folder) return QStringLiteral("Carpeta");
                const QString suffix = files->fileInfo(source).suffix().toUpper();
                return suffix.isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo %1").arg(suffix);
            }
            case Modified:
                return QLocale::c().toString(files->lastModified(source), QStringLiteral("dd/MM/yyyy HH:mm"));
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }
};

// Our list in the toolkit's dialog, its columns wide enough for their
// longest texts, the name taking the rest, in a dialog of some 120
// characters by 32 lines (what the screen allows).
void Prepare(QFileDialog& dialog) {
    dialog.setProxyModel(new SpanishFileList(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;  // the desktop's dialog
    const QFontMetrics metrics = view->fontMetrics();
    const int padding = 2 * metrics.averageCharWidth() + 8;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    const std::pair<Column, const char*> longest[] = {
        {Size, "1023,9 MB"}, {Type, "Archivo XLSX"}, {Modified, "28/12/2026 23:59"}};
    for (const auto& [column, text] : longest) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, std::max(header->sectionSizeHint(column), metrics.horizontalAdvance(QLatin1String(text)) + padding));
    }
    const QRect screen = (dialog.parentWidget() ? dialog.parentWidget()->screen() : dialog.screen())->availableGeometry();
    dialog.resize(std::min(120 * metrics.averageCharWidth(), screen.width()), std::min(32 * metrics.height(), screen.height()));
}

}  // namespace

QStringList ChooseFilesToOpen(QWidget* parent, const QString& caption, const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Prepare(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString ChooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    Prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace tesvana
