#pragma once

#include "booking/Buchungsvorschau.h"
#include "journal/Abgleich.h"

#include <QAbstractTableModel>

#include <memory>

// The preview table: one row per line of the statement. Columns: the line
// number, why the line is left out, the amount as money, the nine texts of
// the booking and the note. Cells are read from the preview when the view
// asks for them; left-out lines are greyed, and so are bookings the journal
// says were handed over already, which a send leaves out unless asked to.
class VorschauModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The nine texts stand from ErsterText on, in the order of the booking
    // fields; textspalte names one.
    enum Spalte { Zeile, Ausgelassen, Umsatz, ErsterText, Hinweis = ErsterText + anzahlBuchungsfelder };
    static constexpr int textspalte(Buchungsfeld feld) { return ErsterText + int(feld); }
    // The text exactly as the booking script would receive it; the display
    // shows a comment's line breaks as arrows.
    static constexpr int RohtextRolle = Qt::UserRole;

    explicit VorschauModell(QObject *eltern = nullptr);

    // `abgleich` is the statement matched against the journal; none when
    // there is no journal to match against.
    void setzeVorschau(
        std::shared_ptr<const Buchungsvorschau> vorschau, std::shared_ptr<const Abgleich> abgleich = {});
    // The same statement's preview carried further: the rows shown stay as
    // they are and the rest is added below them, so the view keeps its place.
    void fortsetzen(
        std::shared_ptr<const Buchungsvorschau> vorschau, std::shared_ptr<const Abgleich> abgleich = {});
    const Buchungsvorschau *vorschau() const { return m_vorschau.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString rohtext(qint64 zeile, int spalte) const;
    // "bereits übergeben am …" for a booking the journal knows, else empty.
    QString vermerk(qint64 zeile) const;

    std::shared_ptr<const Buchungsvorschau> m_vorschau;
    std::shared_ptr<const Abgleich> m_abgleich;
};
