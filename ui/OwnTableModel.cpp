/*
 * Serves the store's own inverters or modules as a read-only table. Reload fixes the row count and
 * the decimal separator; the views then call data, which goes through Text to CellText and the
 * Figure overload for the record's type. Between a change of the store and the next Reload the row
 * count may differ from the store's vector, so lookups check the vector's size as well. ListTextAt
 * and RowOf translate between rows and list texts, by which an entry can be found again after a
 * reset has moved it.
 */
#include "ui/OwnTableModel.h"

#include <QLocale>
#include <algorithm>
#include <array>

#include "catalogue/catalogue.h"
#include "own/DisplayText.h"
#include "ui/ComponentForm.h"

using namespace tesvana;

namespace {

// Maker, model and five figures; both header arrays and the cases of Figure must keep to this
// count.
constexpr int kColumns = 7;

// From the third header on, the order must match the cases of Figure. Column 4, "MPPT máx. (V)",
// asks for figure 4 - 2 = 2, which is mpptMaxV.
const std::array<const char16_t*, kColumns> kInverterHeaders = {
    u"Fabricante", u"Modelo", u"Potencia DC máx. (W)", u"MPPT mín. (V)", u"MPPT máx. (V)", u"Tensión máx. (V)",
    u"Corriente máx. (A)"};
const std::array<const char16_t*, kColumns> kModuleHeaders = {
    u"Fabricante", u"Modelo", u"Potencia (W)", u"Vmp (V)", u"Imp (A)", u"Voc (V)", u"Isc (A)"};

// The figure each tab shows in column FirstFigure + `n`, as its header names it.
double Figure(const InverterRecord& r, int n) {
    switch (n) {
        case 0: return r.maxDcPowerW;
        case 1: return r.mpptMinV;
        case 2: return r.mpptMaxV;
        case 3: return r.maxDcVoltageV;
        default: return r.maxDcCurrentA;
    }
}
double Figure(const ModuleRecord& r, int n) {
    switch (n) {
        case 0: return r.nominalPowerW;
        case 1: return r.mppVoltageV;
        case 2: return r.mppCurrentA;
        case 3: return r.openCircuitVoltageV;
        default: return r.shortCircuitCurrentA;
    }
}

template <typename Record>
QString CellText(const Record& record, int column, QChar separator) {
    switch (column) {
        case OwnTableModel::Maker: return FromWindows1252(FieldText(record.maker));
        case OwnTableModel::Model: return FromWindows1252(FieldText(record.model));
        default: return FieldNumberText(Figure(record, column - OwnTableModel::FirstFigure), separator);
    }
}

}  // namespace

OwnTableModel::OwnTableModel(const OwnStore& store, OwnKind kind, QObject* parent)
    : QAbstractTableModel(parent), store_(store), kind_(kind) {
    // The first count is taken here, so a view attached right after construction already finds the
    // rows.
    Reload();
}

// The table is flat: a valid parent is a cell, and a cell has no children.
int OwnTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int OwnTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant OwnTableModel::data(const QModelIndex& index, int role) const {
    // Refuses an index that is invalid, of another model or out of range, so no negative row
    // reaches the unsigned cast in Text.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    switch (role) {
        case Qt::DisplayRole:
            return Text(index.row(), index.column());
        // A name too long for its column is cut short on screen, not here.
        case Qt::ToolTipRole:
            return index.column() < FirstFigure ? QVariant(Text(index.row(), index.column())) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() < FirstFigure ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant OwnTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
    return QString::fromUtf16((kind_ == OwnKind::Inverters ? kInverterHeaders : kModuleHeaders)[static_cast<std::size_t>(section)]);
}

void OwnTableModel::Reload() {
    // The reset must begin before the row count changes, since Qt's views and proxies drop what
    // they hold about the old rows between the two calls.
    beginResetModel();
    rows_ = static_cast<int>(kind_ == OwnKind::Inverters ? store_.Inverters().size() : store_.Modules().size());
    separator_ = QChar::fromLatin1(DecimalSeparatorFor(QLocale()));
    endResetModel();
}

QString OwnTableModel::Text(int row, int column) const {
    const auto at = static_cast<std::size_t>(row);
    if (kind_ == OwnKind::Inverters)
        return at < store_.Inverters().size() ? CellText(store_.Inverters()[at], column, separator_) : QString();
    return at < store_.Modules().size() ? CellText(store_.Modules()[at], column, separator_) : QString();
}

std::string OwnTableModel::ListTextAt(int row) const {
    if (row < 0 || row >= rows_) return {};
    const auto at = static_cast<std::size_t>(row);
    if (kind_ == OwnKind::Inverters) return at < store_.Inverters().size() ? ListText(store_.Inverters()[at]) : std::string();
    return at < store_.Modules().size() ? ListText(store_.Modules()[at]) : std::string();
}

int OwnTableModel::RowOf(const std::string& listText) const {
    const auto find = [&](const auto& records) {
        // Where several entries share a list text, the first one is found.
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const auto& record) { return ListText(record) == listText; });
        return found == records.end() ? -1 : static_cast<int>(found - records.begin());
    };
    const int row = kind_ == OwnKind::Inverters ? find(store_.Inverters()) : find(store_.Modules());
    // An entry found at or past the row count was added since the last Reload; the views do not
    // know that row yet, so it counts as not found. The -1 of a failed search passes through
    // unchanged.
    return row < rows_ ? row : -1;
}

QStringList OwnTableModel::WidestCandidates(int column) const {
    // Length in characters only approximates width on screen, as a shorter text with wide letters
    // may need more room; the slack lets such texts in.
    constexpr qsizetype kSlack = 2, kMost = 48;
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(rows_));
    qsizetype longest = 0;
    for (int row = 0; row < rows_; ++row) {
        texts.push_back(Text(row, column));
        longest = std::max(longest, texts.back().size());
    }
    QStringList candidates;
    for (const QString& text : texts) {
        // With a longest text of 20 characters, those of 18 or more are kept, in row order, until
        // 48 are gathered. An empty table gives no candidates.
        if (text.size() + kSlack < longest) continue;
        candidates << text;
        if (candidates.size() == kMost) break;
    }
    return candidates;
}
