#include "ui/Ampliacion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <optional>

#include "own/DisplayText.h"
#include "text/windows1252.h"
#include "ui/Application.h"
#include "ui/Look.h"
#include "ui/PrintModule.h"
#include "ui_Ampliacion.h"

using namespace tesvana;

TFAmpliacion* FAmpliacion = nullptr;

namespace {

inline constexpr const char* kPrinterPicture = "printer";
inline constexpr const char* kCopyPicture = "copy";
inline constexpr const char* kCheckPicture = "check";

// A button picture with its greyed variant for the disabled state: the
// picture's grey levels, lightened, with its own transparency.
QIcon ButtonIcon(const char* picture, QSize size, qreal pixelRatio) {
    const QPixmap normal = PicturePixmap(picture, size, pixelRatio);
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = 112 + qGray(line[x]) / 2;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    QPixmap disabled = QPixmap::fromImage(grey);
    disabled.setDevicePixelRatio(pixelRatio);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    return icon;
}

// The tree's connecting lines and its plus and minus boxes, drawn as the
// classic Windows tree does; everything else in the application's style.
class TreeLinesStyle : public QProxyStyle {
public:
    TreeLinesStyle() : lines_(QStyleFactory::create(QStringLiteral("Windows"))) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorBranch && lines_) {
            lines_->drawPrimitive(element, option, painter, widget);
        } else {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

private:
    std::unique_ptr<QStyle> lines_;
};

}  // namespace

TFAmpliacion::TFAmpliacion(QWidget* parent, std::string printModule)
    : QDialog(parent), ui(std::make_unique<Ui::TFAmpliacion>()), printModule_(std::move(printModule)) {
    // The window from its layout: a fixed single border, minimise and close
    // boxes, no maximise box, centred on the screen.
    ui->setupUi(this);
    setFont(WindowFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    auto* lines = new TreeLinesStyle;
    lines->setParent(ui->TreeView1);
    ui->TreeView1->setStyle(lines);
    // A line wider than the tree is never cut: the column takes the widest
    // line (and at least the tree's width, so a selection spans the row),
    // and the tree scrolls sideways to it.
    ui->TreeView1->setTextElideMode(Qt::ElideNone);
    ui->TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->TreeView1->header()->setStretchLastSection(true);
    KeepLightPage(*ui->TreeView1, Qt::white);

    const qreal pixelRatio = devicePixelRatioF();
    ui->BitBtn1->setIcon(ButtonIcon(kCheckPicture, ui->BitBtn1->iconSize(), pixelRatio));
    ui->BitBtn2->setIcon(ButtonIcon(kPrinterPicture, ui->BitBtn2->iconSize(), pixelRatio));
    ui->BitBtn3->setIcon(ButtonIcon(kCopyPicture, ui->BitBtn3->iconSize(), pixelRatio));

    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TFAmpliacion::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFAmpliacion::BitBtn3Click);
    ui->TreeView1->setFocus();
}

TFAmpliacion::~TFAmpliacion() = default;

QTreeWidget* TFAmpliacion::TreeView1() const { return ui->TreeView1; }

void TFAmpliacion::SetReport(const ReportTree& report) {
    // The report's lines are Windows-1252; the tree, the clipboard and the
    // printing module take them as UTF-8, converted here once.
    lines_ = TreeLines(report);
    for (TreeLine& line : lines_) line.text = Utf8FromWindows1252(line.text);

    // Each title takes the next root of the layout (the report has exactly
    // its three sections), and its lines go under it.
    QTreeWidget* tree = ui->TreeView1;
    QTreeWidgetItem* root = nullptr;
    int nextRoot = 0;
    for (const TreeLine& line : lines_) {
        const QString text = FromUtf8(line.text);
        if (line.depth == 0) {
            root = tree->topLevelItem(nextRoot++);
            root->setText(0, text);
            qDeleteAll(root->takeChildren());
        } else {
            new QTreeWidgetItem(root, QStringList(text));
        }
    }
    // Only the roots have lines under them: expanding them alone shows the
    // whole tree, and a line is not reported as an expanded branch.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) tree->topLevelItem(i)->setExpanded(true);
    // Each root bold in a font of its own: the bold never carries to another line.
    QFont bold = tree->font();
    bold.setBold(true);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) tree->topLevelItem(i)->setFont(0, bold);
    // Every line whole as its tooltip too, readable without scrolling.
    for (QTreeWidgetItemIterator item(tree); *item; ++item) (*item)->setToolTip(0, (*item)->text(0));
    // The widest line's width, as the tree measures it, is the column's least.
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    tree->resizeColumnToContents(0);
    header->setMinimumSectionSize(header->sectionSize(0));
    header->setStretchLastSection(true);
    tree->scrollToTop();
    tree->horizontalScrollBar()->setValue(0);
}

void TFAmpliacion::BitBtn2Click() {
    Guarded([this] {
        const char* module = printModule_.empty() ? nullptr : printModule_.c_str();
        if (const std::optional<QString> error = PrintReportLines(lines_, module)) Fail(*error);
    });
}

void TFAmpliacion::BitBtn3Click() {
    Guarded([this] {
        const QString text = FromUtf8(CopyText(lines_));
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);  // plain text, replacing what it held
        if (clipboard->text() != text)
            Fail(QStringLiteral("No se ha podido copiar el informe al portapapeles."));
    });
}

void TFAmpliacion::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();  // no button answers to Escape; the close box still closes
        return;
    }
    QDialog::keyPressEvent(event);
}
