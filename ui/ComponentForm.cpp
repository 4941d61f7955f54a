/*
 * Builds the dialog for one own inverter or module from a table of fields, and re-reads and checks
 * the whole entry whenever a box changes. The constructor makes the rows, collects the names
 * already in use and runs the first Review; the setters then prefill the boxes, and SetImportNotes
 * belongs after SetRecord because it empties boxes that SetRecord filled. Review calls Read to
 * turn the boxes into a record, asks Findings for the entry's checks once every field reads, and
 * enables Guardar accordingly. Save repeats that path before handing the record to the store. The
 * rows are the shared state, while filling_ holds reviews back during a prefill and typing_ keeps
 * the layout still under the user's hands.
 */
#include "ui/ComponentForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <span>

#include "catalogue/catalogue.h"
#include "catalogue/entry_checks.h"
#include "catalogue/fields.h"
#include "catalogue/table_file.h"
#include "own/DisplayText.h"
#include "own/EntryReview.h"
#include "own/OwnExtras.h"
#include "text/figure_text.h"
#include "text/windows1252.h"
#include "ui/Application.h"
#include "ui/Look.h"
#include "ui_ComponentForm.h"

using namespace tesvana;

namespace {

// How a field is typed: as its kind says, a whole number kept in a real
// field, or a yes/no kept in an integer field (a check box).
enum class Input { Plain, Count, YesNo };

// One field of the form: its name in the table header (its label and unit
// are the field table's), and whether the calculation or the report reads it.
struct FormField {
    // Also the object name of the field's editor, and the key by which FindRow ties findings and
    // import notes to a row.
    const char* name;
    // Decides whether a blank box is an error in Read; it also makes the label bold and adds the
    // star.
    bool required;
    Input input = Input::Plain;
    const char* hint = nullptr;  // the field's tool tip
    bool secondColumn = false;   // this field and the ones after it stand on the right
};

// The fields in record order, "usable" left out: own entries are always usable.
constexpr FormField kInverterForm[] = {
    {"maker", true},
    {"model", true},
    {"maxDcPowerW", true},
    {"nominalAcPowerW", true},
    {"auxFigure", false, Input::Plain, "El cálculo no lo usa; vacío es 0"},
    {"euroEfficiencyPct", true},
    {"mpptMinV", true},
    {"mpptMaxV", true},
    {"startVoltageV", true},
    {"maxDcVoltageV", true},
    {"maxDcCurrentA", true},
    {"inputCount", true, Input::Count},
    {"threePhase", false, Input::YesNo, "Sin marcar: monofásico"},
};

// Matches what Read does: an optional text left blank is stored as a single "-".
constexpr const char* kNoValueHint = "Vacío: «-», la hoja de datos no lo da";
constexpr FormField kModuleForm[] = {
    {"maker", true},
    {"model", true},
    {"nominalPowerW", true},
    {"tolerancePlusPct", true},
    {"toleranceMinusPct", true, Input::Plain, "5 significa -5 %"},
    {"mppVoltageV", true},
    {"mppCurrentA", true},
    {"openCircuitVoltageV", true},
    {"shortCircuitCurrentA", true},
    {"voltageTempCoeffPct", true},
    {"currentTempCoeffPct", true},
    {"powerTempCoeffPct", true, Input::Plain,
     "0 si la hoja de datos no lo da"},
    {"maxSystemVoltageV", true},
    {"country", false, Input::Plain, kNoValueHint, true},
    {"cellMaker", false, Input::Plain, kNoValueHint},
    {"efficiencyPct", true},
    {"technology", true},
    {"cellCount", true},
    {"cellShape", true},
    {"lengthMm", true},
    {"widthMm", true},
    {"thicknessMm", true},
    {"frame", false, Input::Plain, kNoValueHint},
    {"connector", false, Input::Plain, kNoValueHint},
    {"weightKg", true},
};

const QColor kErrorColour(0xB0, 0x00, 0x00);
const QColor kWarningColour(0x9A, 0x5B, 0x00);
const QColor kNoteColour(0x1F, 0x4E, 0x79);
// Stays behind a box that the imported file left out for as long as it is blank or in error.
const QColor kMissingBackground(0xFF, 0xF2, 0xC2);

// The tables are static, so the span stays valid for the whole run. Anything but an InverterRecord
// gets the module's table.
template <typename Record>
std::span<const FormField> FormOf() {
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        return kInverterForm;
    } else {
        return kModuleForm;
    }
}

// Looks a form name up in the record's own field table. A mismatch between the two tables is a
// programming error, and it throws as soon as the form is built, because BuildRows looks up every
// record field there.
template <typename Record>
const RecordField<Record>& FieldNamed(std::string_view name) {
    for (const RecordField<Record>& field : FieldsOf<Record>())
        if (field.name == name) return field;
    throw std::logic_error("el formulario nombra un campo que el registro no tiene");
}

QColor Colour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
    return colour;
}

// Keeps a number box to what can become a plain decimal: an optional
// leading "-", digits and, unless whole, one separator (the locale's or ".").
class NumberValidator : public QValidator {
public:
    NumberValidator(bool whole, QChar separator, QObject* parent)
        : QValidator(parent), whole_(whole), separator_(separator) {}

    // Invalid refuses the keystroke, while Intermediate lets an unfinished number stand. With a
    // comma as separator, "12,5" is Acceptable, "-" and "12," are Intermediate, and "1,2,3" is
    // Invalid. An unfinished text can therefore stay in the box, and ReadNumber is what reports
    // it.
    State validate(QString& input, int&) const override {
        bool separatorSeen = false, digitSeen = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            // isDigit also accepts the digits of other scripts, which std::from_chars cannot read,
            // so only the ASCII ones pass.
            if (c.isDigit() && c.unicode() < 0x80) {
                digitSeen = true;
            } else if (c == u'-' && i == 0) {
            } else if (!whole_ && !separatorSeen && (c == u'.' || c == separator_)) {
                separatorSeen = true;
            } else {
                return Invalid;
            }
        }
        // digitSeen is tested first because an empty input has no last character to look at.
        return digitSeen && input.back().isDigit() ? Acceptable : Intermediate;
    }

private:
    bool whole_;
    QChar separator_;
};

// A note or message under a field: it wraps, and asks the form for the
// height its whole text needs at the width it is given, so no line is cut
// however narrow the column or long the text.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget* parent) : QLabel(parent) {
        setWordWrap(true);
        // Messages quote what the user typed or what a file holds; as plain text, a "<" in them is
        // shown and not read as markup.
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    // A new text does not by itself resize the label, so the height is fitted here as well as in
    // resizeEvent.
    void SetWholeText(const QString& text) {
        setText(text);
        FitHeight();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        FitHeight();
    }

private:
    void FitHeight() {
        if (width() <= 0) return;
        const int needed = text().isEmpty() ? 0 : heightForWidth(width());
        // Set only on a change, because a new minimum height makes the layout run again, which can
        // resize the label and come back here; the comparison ends that circle. An empty text
        // needs no height at all.
        if (needed != minimumHeight()) setMinimumHeight(needed);
    }
};

// What a text field's box holds, checked: the bytes, or why it cannot be saved.
std::optional<std::string> ReadText(const QString& text, std::size_t capacity, QString* error) {
    // A surrogate pair is judged as one character, so the message below quotes the whole character
    // and not half of it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        // Covers the control characters below the space as well as those from 0x7F to 0x9F, which
        // would otherwise break a line of text without being visible in the box.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            *error = QStringLiteral("No puede llevar tabuladores ni otros caracteres de control.");
            return std::nullopt;
        }
        if (!Windows1252Byte(c)) {
            *error = QStringLiteral("El carácter «%1» no se puede guardar: los textos del catálogo son Windows-1252.")
                         .arg(QString::fromUcs4(&c, 1));
            return std::nullopt;
        }
        if (c > 0xFFFF) ++i;
    }
    std::string bytes = ToWindows1252(text);
    // One place of the capacity is kept back: a capacity of 32 admits 31 bytes. Windows-1252 uses
    // one byte for a character, so the size is also the count that the message gives. BuildRows
    // limits the box's length by the same rule.
    if (bytes.size() + 1 > capacity) {
        *error = QStringLiteral("Tiene %1 caracteres y caben %2.").arg(bytes.size()).arg(capacity - 1);
        return std::nullopt;
    }
    return bytes;
}

// A number box's text: a plain decimal, a whole one if `whole`.
std::optional<double> ReadNumber(QString text, QChar separator, bool whole, QString* error) {
    // std::from_chars knows only "." whatever the locale, so "1,5" becomes "1.5" first. A "."
    // typed directly is accepted too.
    text.replace(separator, u'.');
    const std::string ascii = text.toStdString();
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [stop, fault] = std::from_chars(ascii.data(), end, value, std::chars_format::fixed);
    // Catches what from_chars would let through: "12." parses as 12, and "1.5" parses although a
    // whole number is wanted. The character test alone is not enough either, since "1-2" passes
    // it; there the parser stops at the second sign and the comparison of stop with end rejects
    // it.
    const bool plain = !ascii.empty() && ascii.back() != '.' &&
                       ascii.find_first_not_of(whole ? "-0123456789" : "-0123456789.") == std::string::npos;
    // Tested before the general failure so that a number too large for a double gets its own
    // message and not the advice on how to write one.
    if (fault == std::errc::result_out_of_range || (fault == std::errc() && !std::isfinite(value))) {
        *error = QStringLiteral("El número es demasiado grande.");
        return std::nullopt;
    }
    if (fault != std::errc() || stop != end || !plain) {
        *error = whole ? QStringLiteral("Escriba un número entero.")
                       : QStringLiteral("Escriba un número, con %1 para los decimales.").arg(separator);
        return std::nullopt;
    }
    return value;
}

// A required field labelled X with the unit W reads "X (W) *"; without a unit the brackets are
// left out.
QString LabelText(const FormField& field, std::string_view label, std::string_view unit) {
    QString text = FromUtf8(label);
    if (!unit.empty()) text += QStringLiteral(" (%1)").arg(FromUtf8(unit));
    if (field.required) text += QStringLiteral(" *");
    return text;
}

}  // namespace

namespace tesvana {

// Writes the shortest plain decimal that reads back as the same double, so a record that is filled
// in and saved unchanged keeps its figures: 0.1 gives "0,1" under a comma locale. No exponent is
// used because the number boxes refuse one, and 400 places hold even the widest double written
// that way, which stays under 330 characters.
QString FieldNumberText(double value, QChar decimalSeparator) {
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(WithDecimalSeparator(std::string(digits, result.ptr), decimalSeparator.toLatin1()));
}

QString CoreMessage(std::string_view utf8) {
    QString message = FromUtf8(utf8);
    // The core's findings are phrases ("debe ser mayor que cero"); the form shows sentences.
    if (!message.isEmpty()) {
        message[0] = message[0].toUpper();
        // A message that brings its own closing mark gets no second one. An empty message stays
        // empty, which the test above needs before the first letter is touched.
        if (!message.endsWith(u'.') && !message.endsWith(u'?') && !message.endsWith(u'!')) message += u'.';
    }
    return message;
}

}  // namespace tesvana

// One field of the form with its widgets and what is known of its origin. Exactly one of line and
// check is set, and code must test which before using it; label is set only beside a line. The
// widgets are children of ui->Campos, so the pointers own nothing.
struct TFComponentForm::Row {
    FormField field;
    const ExtraField* extra = nullptr;  // a figure kept beside the record, not in it
    QLabel* label = nullptr;
    QLineEdit* line = nullptr;  // or
    QCheckBox* check = nullptr;
    WrappedLabel* note = nullptr;     // what the imported file did not give, or gave too long
    WrappedLabel* message = nullptr;  // errors, else warnings
    // Separates a required box not reached yet, which is merely counted, from one that was left or
    // made blank, which is marked as an error.
    bool touched = false;       // the user typed in it, or it was filled
    // Not cleared when the user fills the box; Review combines it with the box's present state to
    // decide on the note and the background.
    bool missing = false;       // the imported file left it out
    // While it is not empty, the row's note quotes it, also after the box has been given a shorter
    // text.
    QString tooLong;            // the imported file's whole text, which did not fit
};

// The fields as read: a record, and by row what could not be read.
struct TFComponentForm::Reading {
    // Only the record of the form's kind is filled by Read; the other keeps its zeros.
    InverterRecord inverter{};
    ModuleRecord module{};
    ExtraCells extras;  // in the order of the extra rows
    // Indexed like rows_, as is blank; an empty text means that the row was read without trouble.
    std::vector<QString> errors;
    std::vector<bool> blank;
    bool complete = true;  // every field read
};

// The form keeps a reference to the store, which must outlive it. The rows come first, as Review
// and the focus need them, and the taken names come before the first Review, which searches them.
TFComponentForm::TFComponentForm(OwnStore& store, OwnKind kind, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TFComponentForm>()),
      store_(store),
      kind_(kind),
      decimalSeparator_(QChar::fromLatin1(DecimalSeparatorFor(QLocale()))) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FComponentForm"));
    setFont(WindowFont());
    setWindowTitle(kind == OwnKind::Inverters ? QStringLiteral("Inversor propio") : QStringLiteral("Módulo propio"));
    if (kind == OwnKind::Inverters) {
        BuildRows<InverterRecord>();
    } else {
        BuildRows<ModuleRecord>();
    }
    // The form grows with its messages and never hides one.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    connect(ui->Guardar, &QPushButton::clicked, this, &TFComponentForm::GuardarClick);
    connect(ui->Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    SetTakenNames();
    Review();
    // Both field tables begin with the maker, a text field, so the first row does have a line.
    rows_.front().line->setFocus();
}

// Defaulted here, where Row and the generated Ui class are complete types, as destroying the
// members requires.
TFComponentForm::~TFComponentForm() = default;

// Lays the fields out in a grid: columns 0 and 1 hold label and box, column 2 is a gap, and
// columns 3 and 4 hold the second pair. A field takes three grid rows, for its editor, its note
// and its message, so the second field of a column has its box in row 3, its note in row 4 and its
// message in row 5.
template <typename Record>
void TFComponentForm::BuildRows() {
    auto* grid = new QGridLayout(ui->Campos);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const std::span<const FormField> form = FormOf<Record>();
    const std::span<const ExtraField> extras = ExtraFieldsOf<Record>();
    // The signal handlers below keep references to elements of rows_. Reserving the full number
    // first means that emplace_back does not move them; a row added beyond this number would leave
    // those references dangling.
    rows_.reserve(form.size() + extras.size());
    int gridRow = 0, column = 0;
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < form.size() + extras.size(); ++i) {
        const ExtraField* extra = i < form.size() ? nullptr : &extras[i - form.size()];
        // An extra figure is dressed as a FormField so that the rest of the loop treats both sorts
        // alike. Its name and hint are kept as plain pointers and later read as C strings, so the
        // table's texts must end in a zero.
        FormField field = extra ? FormField{extra->name.data(), false,
                                            extra->flag ? Input::YesNo : extra->count ? Input::Count : Input::Plain,
                                            extra->hint.data()}
                                : form[i];
        // The extra figures: an inverter's beside its record's, a module's
        // under the second column's; a heading says what they are for.
        if (extra == &extras.front()) {
            // The inverter's table has no second column of its own, so its extras open one at the
            // top. The module's table has already moved to column 3, and there the heading simply
            // follows the last field.
            if (column == 0) {
                gridRow = 0;
                column = 3;
                grid->setColumnMinimumWidth(2, 16);
            }
            auto* heading = new QLabel(QStringLiteral("Para la comprobación de la instalación (opcionales):"), ui->Campos);
            heading->setObjectName(QStringLiteral("ComprobacionEncabezado"));
            heading->setWordWrap(true);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            grid->addWidget(heading, gridRow, column, 1, 2);
            // A row's three places, so the rows beside stay level with it.
            gridRow += 3;
        }
        const std::string_view label = extra ? extra->label : FieldNamed<Record>(field.name).label;
        const std::string_view unit = extra ? extra->unit : FieldNamed<Record>(field.name).unit;
        // Extras have no field kind of their own. Real sends them to the number box, and
        // Input::Count narrows that to whole numbers below.
        const FieldKind kind = extra ? FieldKind::Real : FieldNamed<Record>(field.name).kind;
        if (field.secondColumn) {
            gridRow = 0;
            column = 3;
            grid->setColumnMinimumWidth(2, 16);
        }
        Row& row = rows_.emplace_back();
        row.field = field;
        row.extra = extra;
        const QString name = QString::fromLatin1(field.name);
        QWidget* editor = nullptr;
        if (field.input == Input::YesNo) {
            row.check = new QCheckBox(LabelText(field, label, unit), ui->Campos);
            row.check->setAccessibleName(FromUtf8(label));
            editor = row.check;
            grid->addWidget(row.check, gridRow, column, 1, 2);
            // toggled also fires when a prefill changes the box; filling_ then keeps the Review
            // called here from doing anything.
            connect(row.check, &QCheckBox::toggled, this, [this, &row] {
                row.touched = true;
                Review();
            });
        } else {
            row.label = new QLabel(LabelText(field, label, unit), ui->Campos);
            row.label->setObjectName(name + QStringLiteral("Etiqueta"));
            if (field.required) {
                QFont bold = row.label->font();
                bold.setBold(true);
                row.label->setFont(bold);
            }
            row.line = new QLineEdit(ui->Campos);
            row.line->setMinimumWidth(210);
            row.line->setAccessibleName(FromUtf8(label));
            if (kind == FieldKind::Text) {
                // Counts UTF-16 units, and a Windows-1252 character takes one of them, so this
                // agrees with the byte limit in ReadText.
                row.line->setMaxLength(static_cast<int>(FieldNamed<Record>(field.name).capacity - 1));
            } else {
                const bool whole = kind == FieldKind::Int || field.input == Input::Count;
                row.line->setValidator(new NumberValidator(whole, decimalSeparator_, row.line));
                row.line->setMaxLength(24);
            }
            row.label->setBuddy(row.line);
            editor = row.line;
            grid->addWidget(row.label, gridRow, column);
            grid->addWidget(row.line, gridRow, column + 1);
            // textEdited comes from the user's changes and not from setText, which is why the
            // prefilling methods set touched themselves.
            connect(row.line, &QLineEdit::textEdited, this, [&row] { row.touched = true; });
            // Lets eventFilter see the keys and the loss of focus of this box. Check boxes are not
            // watched: toggling one does not freeze the rows.
            row.line->installEventFilter(this);
            connect(row.line, &QLineEdit::textChanged, this, &TFComponentForm::Review);
        }
        editor->setObjectName(name);
        if (field.hint) editor->setToolTip(QString::fromUtf8(field.hint));
        // Tab follows the order of the table, down the first column and then the second, whatever
        // order the grid gives the widgets; the two buttons close the chain after the loop.
        if (previous) setTabOrder(previous, editor);
        previous = editor;
        row.note = new WrappedLabel(ui->Campos);
        row.note->setObjectName(name + QStringLiteral("Nota"));
        row.message = new WrappedLabel(ui->Campos);
        row.message->setObjectName(name + QStringLiteral("Mensaje"));
        row.note->hide();
        row.message->hide();
        Colour(*row.note, kNoteColour);
        // Under the label and the box together: a long note wraps into fewer lines.
        grid->addWidget(row.note, gridRow + 1, column, 1, 2);
        grid->addWidget(row.message, gridRow + 2, column, 1, 2);
        gridRow += 3;
    }
    grid->setColumnStretch(1, 1);
    if (column) grid->setColumnStretch(4, 1);
    setTabOrder(previous, ui->Guardar);
    setTabOrder(ui->Guardar, ui->Cancelar);
}

// A row's field as the summary names it: its label without unit or mark.
QString TFComponentForm::FieldName(const Row& row) const {
    if (row.extra) return FromUtf8(row.extra->label);
    return FromUtf8(kind_ == OwnKind::Inverters ? FieldLabel<InverterRecord>(row.field.name)
                                                : FieldLabel<ModuleRecord>(row.field.name));
}

bool TFComponentForm::eventFilter(QObject* watched, QEvent* event) {
    // A key is seen here before the box changes its text, so the review its
    // change sets off already knows that the user is typing.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        typing_ = watched;
    } else if (event->type() == QEvent::FocusOut && typing_ == watched) {
        // Cleared before the Review, which takes a set typing_ as the order to freeze the rows.
        // The other way round, the message of the box just left would stay hidden until the next
        // change. The event itself is passed on in either case.
        typing_ = nullptr;
        Review();
    }
    return QDialog::eventFilter(watched, event);
}

// A record of the other kind is ignored, because the rows were built for one kind only. The
// module's overload and both SetExtras keep the same rule.
void TFComponentForm::SetRecord(const InverterRecord& record) {
    if (kind_ == OwnKind::Inverters) Fill(record);
}

void TFComponentForm::SetRecord(const ModuleRecord& record) {
    if (kind_ == OwnKind::Modules) Fill(record);
}

template <typename Record>
void TFComponentForm::Fill(const Record& record) {
    // Each setText and setChecked that changes a box sets off a Review. Holding them back avoids
    // judging a half-filled entry against the catalogue's checks; the one Review at the end sees
    // it whole.
    filling_ = true;
    for (Row& row : rows_) {
        // The extra figures are not in the record; FillExtras sets them from their own cells.
        if (row.extra) continue;
        const RecordField<Record>& field = FieldNamed<Record>(row.field.name);
        if (row.check) {
            row.check->setChecked(record.*field.integer != 0);
        } else if (field.kind == FieldKind::Text) {
            row.line->setText(FromWindows1252(TextOf(field, record)));
        } else if (field.kind == FieldKind::Real) {
            row.line->setText(FieldNumberText(record.*field.real, decimalSeparator_));
        } else {
            row.line->setText(QString::number(record.*field.integer));
        }
        // A filled form is not a fresh one, so a required box that ends up blank is marked at its
        // row and not merely counted as still to come.
        row.touched = true;
    }
    filling_ = false;
    Review();
}

void TFComponentForm::SetExtras(const InverterExtras& extras) {
    if (kind_ == OwnKind::Inverters) FillExtras(CellsOf(extras));
}

void TFComponentForm::SetExtras(const ModuleExtras& extras) {
    if (kind_ == OwnKind::Modules) FillExtras(CellsOf(extras));
}

void TFComponentForm::FillExtras(const ExtraCells& cells) {
    filling_ = true;
    // Counts the extra rows only: the first extra row takes cells[0], wherever it stands in rows_.
    // This is the order in which Read collects them again. If there are fewer cells than rows, the
    // remaining rows are left as they were.
    std::size_t i = 0;
    for (Row& row : rows_) {
        if (!row.extra || i >= cells.size()) continue;
        const std::optional<double>& value = cells[i++];
        if (row.check) {
            row.check->setChecked(value.value_or(0) != 0);
        } else {
            // A figure that was not given shows as an empty box, distinct from a given 0. A check
            // box cannot show that difference and is simply left unmarked.
            row.line->setText(value ? FieldNumberText(*value, decimalSeparator_) : QString());
        }
        row.touched = true;
    }
    filling_ = false;
    Review();
}

// Turns the form from adding into changing the entry with this list text. The name must leave the
// taken ones before the Review, or the entry would be reported as a duplicate of itself. An empty
// text means a new entry.
void TFComponentForm::SetReplacing(const std::string& listText) {
    replacing_ = listText;
    SetTakenNames();
    Review();
}

void TFComponentForm::SetImportNotes(const std::vector<std::string>& missing,
                                     const std::map<std::string, std::string>& tooLong) {
    filling_ = true;
    for (const std::string& name : missing) {
        // Names that have no row in this form are passed over, here and in the loop below.
        Row* row = FindRow(name);
        if (!row) continue;
        // Only number boxes have a validator, so a text that happens to be "0" is not emptied by
        // the next step.
        row->missing = true;
        // The file's gap is left as 0; the box shows it empty, to be filled.
        if (row->line && row->line->validator() && row->line->text() == QStringLiteral("0")) row->line->clear();
    }
    for (const auto& [name, text] : tooLong) {
        // The text is read as UTF-8, unlike those of the records, which are Windows-1252.
        if (Row* row = FindRow(name)) row->tooLong = QString::fromStdString(text);
    }
    filling_ = false;
    Review();
}

// Gives the box or check box of a field, or null when the form has no such field.
QWidget* TFComponentForm::Editor(const std::string& field) const {
    const Row* row = FindRow(field);
    if (!row) return nullptr;
    return row->line ? static_cast<QWidget*>(row->line) : row->check;
}

TFComponentForm::Row* TFComponentForm::FindRow(const std::string& field) {
    for (Row& row : rows_)
        if (field == row.field.name) return &row;
    return nullptr;
}

const TFComponentForm::Row* TFComponentForm::FindRow(const std::string& field) const {
    // Reuses the search above; the row goes back as const, so a const method gains no way to
    // change it.
    return const_cast<TFComponentForm*>(this)->FindRow(field);
}

// The folded list texts of every entry of the form's kind but the one being
// changed: a name the user gives must fold unlike all of them.
void TFComponentForm::SetTakenNames() {
    taken_.clear();
    const CatalogueView view = store_.View();
    auto take = [this](const auto& records) {
        for (const auto& record : records) {
            const std::string text = ListText(record);
            // The entry being changed is recognised by its exact list text, before folding. For a
            // new entry replacing_ is empty.
            if (text != replacing_) taken_.push_back(FoldText(text));
        }
    };
    if (kind_ == OwnKind::Inverters) {
        take(view.inverters);
    } else {
        take(view.modules);
    }
    // Read looks the name up by binary search, which needs this order.
    std::sort(taken_.begin(), taken_.end());
}

// Turns the boxes into a record without changing the form. It does not stop at the first problem:
// every row is read and gets its own error, so that Review can mark them together. Fields that
// fail keep the zero of an empty record, which is why the result is to be judged only when
// complete is still true.
template <typename Record>
TFComponentForm::Reading TFComponentForm::Read() const {
    Reading reading;
    Record record{};
    record.usable = 1;
    reading.errors.resize(rows_.size());
    reading.blank.resize(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.extra) {
            // A cell is added for the row even if it turns out empty or unreadable, since
            // ExtrasFromCells tells the figures apart by their position.
            std::optional<double>& value = reading.extras.emplace_back();
            if (row.check) {
                value = row.check->isChecked() ? 1.0 : 0.0;
                continue;
            }
            const QString text = row.line->text().trimmed();
            reading.blank[i] = text.isEmpty();
            // Empty: a figure not given.
            if (!text.isEmpty())
                value = ReadNumber(text, decimalSeparator_, row.field.input == Input::Count, &reading.errors[i]);
            if (!reading.errors[i].isEmpty()) reading.complete = false;
            continue;
        }
        const RecordField<Record>& field = FieldNamed<Record>(row.field.name);
        if (row.check) {
            record.*field.integer = row.check->isChecked() ? 1 : 0;
            continue;
        }
        const QString text = row.line->text().trimmed();
        QString& error = reading.errors[i];
        reading.blank[i] = text.isEmpty();
        // The order of these cases matters. A blank required field stops here whatever its kind;
        // after that, a blank text becomes "-", and a blank optional number keeps the record's 0,
        // as for auxFigure.
        if (text.isEmpty() && row.field.required) {
            error = QStringLiteral("Falta este dato.");
        } else if (field.kind == FieldKind::Text) {
            if (const auto bytes = ReadText(text, field.capacity, &error))
                field.setText(record, bytes->empty() ? std::string_view("-") : std::string_view(*bytes));
        } else if (text.isEmpty()) {
            // An optional number the data sheet does not give.
        } else {
            const bool whole = field.kind == FieldKind::Int || row.field.input == Input::Count;
            if (const auto value = ReadNumber(text, decimalSeparator_, whole, &error)) {
                if (field.kind == FieldKind::Real) {
                    record.*field.real = *value;
                } else if (*value < std::numeric_limits<std::int32_t>::min() ||
                           *value > std::numeric_limits<std::int32_t>::max()) {
                    error = QStringLiteral("El número es demasiado grande.");
                } else {
                    // ReadNumber has made sure that the value is whole, and the bounds are tested
                    // first because converting a double outside them is undefined. 3000000000
                    // exceeds 2147483647 and gets the message instead.
                    record.*field.integer = static_cast<std::int32_t>(*value);
                }
            }
        }
        if (!error.isEmpty()) reading.complete = false;
    }

    // The list text must be new, letters compared without case or accents.
    const Row* maker = FindRow("maker");
    const Row* model = FindRow("model");
    // Both tables have a maker and a model, so neither pointer is null. The distance from the
    // first row is the index that errors and blank share with rows_.
    const auto index = [this](const Row* row) { return static_cast<std::size_t>(row - rows_.data()); };
    // The list text is formed only when both names were read; with one of them missing, the
    // comparison would be made with an unfinished name. A clash is put on the model's row, since
    // that is what the message asks to change.
    if (reading.errors[index(maker)].isEmpty() && reading.errors[index(model)].isEmpty()) {
        const std::string text = ListText(record);
        if (std::binary_search(taken_.begin(), taken_.end(), FoldText(text))) {
            reading.errors[index(model)] =
                QStringLiteral("Ya hay %1 «%2» (sin contar mayúsculas ni acentos): cambie el modelo.")
                    .arg(kind_ == OwnKind::Inverters ? QStringLiteral("un inversor") : QStringLiteral("un módulo"),
                         FromWindows1252(text));
            reading.complete = false;
        }
    }
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        reading.inverter = record;
    } else {
        reading.module = record;
    }
    return reading;
}

// Judges the form anew from its boxes in three steps: it sorts what could not be read by row, adds
// the findings of the whole entry, and then updates the rows, the summary and the Guardar button.
// Nothing is carried over from the previous review except which messages are visible.
void TFComponentForm::Review() {
    if (filling_) return;
    const Reading reading = kind_ == OwnKind::Inverters ? Read<InverterRecord>() : Read<ModuleRecord>();
    std::vector<QStringList> errors(rows_.size()), warnings(rows_.size());
    QStringList otherErrors, otherWarnings;
    int lacking = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (reading.errors[i].isEmpty()) continue;
        // A required field the user has not reached yet is only counted.
        if (reading.blank[i] && !rows_[i].touched && !rows_[i].missing) {
            // On a fresh inverter form the eleven required fields are blank and untouched, so the
            // summary says that 11 are lacking and no row is marked.
            ++lacking;
        } else {
            errors[i] << reading.errors[i];
        }
    }
    // The entry's checks judge whole entries: they run once every field reads.
    if (reading.complete) {
        const std::vector<FieldFinding> findings = Findings(reading);
        for (const FieldFinding& finding : findings) {
            const bool error = finding.kind == FieldFinding::Kind::Error;
            const QString text = CoreMessage(finding.message);
            // A finding whose field has no row in the form goes to the summary, where it still
            // blocks saving if it is an error.
            if (const Row* row = FindRow(finding.field)) {
                const auto i = static_cast<std::size_t>(row - rows_.data());
                (error ? errors[i] : warnings[i]) << text;
            } else {
                (error ? otherErrors : otherWarnings) << text;
            }
        }
    }

    int errorCount = static_cast<int>(otherErrors.size()), warningCount = static_cast<int>(otherWarnings.size());
    QStringList waiting;  // errors of rows whose message waits for the user to leave the box
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        errorCount += static_cast<int>(errors[i].size());
        warningCount += static_cast<int>(warnings[i].size());
        const bool showErrors = !errors[i].isEmpty();
        // While a field is typed in, no row's message or note appears or goes:
        // the rows stay where they are, and the summary below them says what
        // is wrong meanwhile. Leaving the field shows it at its row.
        const bool frozen = typing_ != nullptr;
        // A row's errors take the place of its warnings, which appear once the errors are gone.
        const QString message = (showErrors ? errors[i] : warnings[i]).join(u'\n');
        // A message already on show is kept up to date while its box is typed in; a hidden one
        // waits for the first review after the box is left.
        if (!frozen || row.message->isVisible()) {
            row.message->SetWholeText(message);
            Colour(*row.message, showErrors ? kErrorColour : kWarningColour);
        }
        if (!frozen) row.message->setVisible(!message.isEmpty());
        // An error that has no visible message at its row is named in the summary, so a disabled
        // button does not go unexplained.
        if (showErrors && !row.message->isVisible()) waiting << FieldName(row) + QStringLiteral(": ") + errors[i].join(u' ');

        QStringList notes;
        const bool unfilled = reading.blank[i] || !reading.errors[i].isEmpty();
        // A text that was too long is in the file: only its length is the trouble.
        if (row.missing && unfilled && row.tooLong.isEmpty())
            notes << QStringLiteral("El archivo no trae este dato: tómelo de la hoja de datos.");
        if (!row.tooLong.isEmpty())
            notes << QStringLiteral("El archivo dice «%1» (%2 caracteres) y caben %3: escríbalo más corto.")
                         .arg(row.tooLong)
                         .arg(row.tooLong.size())
                         .arg(row.line ? row.line->maxLength() : 0);
        if (!frozen || row.note->isVisible()) row.note->SetWholeText(notes.join(u'\n'));
        if (!frozen) row.note->setVisible(!notes.isEmpty());
        if (row.line) {
            QPalette palette = row.line->palette();
            // Once the box holds something readable it returns to the application's own background
            // for such a box, not to a fixed white.
            palette.setColor(QPalette::Base, row.missing && unfilled ? kMissingBackground
                                                                     : QApplication::palette(row.line).color(QPalette::Base));
            row.line->setPalette(palette);
        }
    }

    QStringList summary;
    if (lacking > 0)
        summary << (lacking == 1 ? QStringLiteral("Falta 1 dato obligatorio.")
                                 : QStringLiteral("Faltan %1 datos obligatorios.").arg(lacking));
    summary << otherErrors << waiting;
    // True when some error is shown at its row and not in the summary. With one error marked at
    // its row and another waiting, the count is 2 against 1, and the pointer to the red marks is
    // added.
    if (errorCount > static_cast<int>(otherErrors.size() + waiting.size()))
        summary << QStringLiteral("Corrija lo marcado en rojo para poder guardar.");
    // Warnings are mentioned only when nothing prevents saving, so the summary names the more
    // urgent matter first.
    if (lacking == 0 && errorCount == 0) {
        summary << otherWarnings;
        if (warningCount > 0) summary << QStringLiteral("Hay valores poco habituales: revíselos antes de guardar.");
    }
    ui->Mensajes->setText(summary.join(u'\n'));
    // What is only still to be typed is no fault yet: said without alarm.
    Colour(*ui->Mensajes, errorCount > 0 ? kErrorColour : lacking > 0 ? kNoteColour : kWarningColour);
    ui->Mensajes->setVisible(!summary.isEmpty());
    // Warnings leave the button enabled; Save asks about them before it stores anything.
    ui->Guardar->setEnabled(lacking == 0 && errorCount == 0);
}

// The entry's review: the catalogue's checks of the record and those of its
// extra figures.
std::vector<FieldFinding> TFComponentForm::Findings(const Reading& reading) const {
    // Expects a complete reading: Review tests for that, and Save returns before this call if the
    // button is disabled.
    const char separator = decimalSeparator_.toLatin1();
    if (kind_ == OwnKind::Inverters)
        return Reviewed<InverterRecord>(reading.inverter, ExtrasFromCells<InverterRecord>(reading.extras), separator)
            .Review()
            .All();
    return Reviewed<ModuleRecord>(reading.module, ExtrasFromCells<ModuleRecord>(reading.extras), separator)
        .Review()
        .All();
}

void TFComponentForm::GuardarClick() {
    // An exception thrown while saving is shown to the user and leaves the form open with its
    // contents, since accept is then not reached.
    Guarded([this] {
        if (kind_ == OwnKind::Inverters) {
            Save<InverterRecord>();
        } else {
            Save<ModuleRecord>();
        }
    });
}

template <typename Record>
void TFComponentForm::Save() {
    // Brings the button's state up to date with what the boxes hold at this moment, so the test
    // below does not rely on an earlier review.
    Review();
    if (!ui->Guardar->isEnabled()) return;
    const Reading reading = Read<Record>();
    // Points into reading, which must stay alive until the store has taken the record.
    const Record* record = nullptr;
    if constexpr (std::is_same_v<Record, InverterRecord>) {
        record = &reading.inverter;
    } else {
        record = &reading.module;
    }
    QStringList unusual;
    // Errors were ruled out by the test of the button, so what is found here are the unusual
    // values to be confirmed.
    for (const FieldFinding& finding : Findings(reading)) unusual << QStringLiteral("• ") + CoreMessage(finding.message);
    if (!unusual.isEmpty()) {
        QMessageBox ask(QMessageBox::Warning, QString::fromUtf16(kApplicationTitle),
                        QStringLiteral("Valores poco habituales:\n\n%1\n\n¿Guardar de todos modos?").arg(unusual.join(u'\n')),
                        QMessageBox::NoButton, this);
        QPushButton* save = ask.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
        // Enter goes back to the form by default; saving unusual values takes a deliberate choice.
        ask.setDefaultButton(ask.addButton(QStringLiteral("Revisar"), QMessageBox::RejectRole));
        ask.exec();
        // Closing the question without choosing counts as going back, because anything but the
        // save button ends here.
        if (ask.clickedButton() != save) return;
    }
    QString error;
    const ExtrasOf<Record> extras = ExtrasFromCells<Record>(reading.extras);
    // The old list text tells the store which entry to replace, even when the maker or the model
    // has been changed in the form.
    const bool saved = replacing_.empty() ? store_.Add(*record, extras, &error)
                                          : store_.Replace(replacing_, *record, extras, &error);
    if (!saved) {
        QMessageBox::warning(this, QString::fromUtf16(kApplicationTitle), error);
        return;
    }
    // Set only after the store has accepted the entry, and before accept closes the dialog.
    saved_ = ListText(*record);
    accept();
}
