// The own entries of one kind as a table for the "Componentes propios"
// window: maker, model and the five figures its tab shows, read from the
// store as the view draws them, so that a table of thousands of entries
// costs only the rows on screen. The store's vectors are read in place:
// Reload() must follow every change of the store (its Changed()).
#pragma once

#include <QAbstractTableModel>
#include <QChar>
#include <QStringList>
#include <string>

#include "own/OwnStore.h"

class OwnTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Maker, Model, FirstFigure };

    OwnTableModel(const tesvana::OwnStore& store, tesvana::OwnKind kind, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes the store's entries as they are now (a reset: the views lose
    // their selection).
    void Reload();

    // The list text (Windows-1252) of the entry at `row`; empty if none.
    std::string ListTextAt(int row) const;
    // The row of the entry with that list text; -1 if none.
    int RowOf(const std::string& listText) const;

    // The texts of a column that may be its widest: those at most two
    // characters shorter than its longest (a few dozen at most), for the
    // view to measure instead of every row.
    QStringList WidestCandidates(int column) const;

private:
    QString Text(int row, int column) const;

    const tesvana::OwnStore& store_;
    tesvana::OwnKind kind_;
    int rows_ = 0;
    QChar separator_;
};
