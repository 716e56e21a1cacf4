#include "batch/Stapelargumente.h"

namespace {

enum class Wert { Keiner, Noetig };

struct Option
{
    QString name;
    Wert wert;
};

} // namespace

Stapelargumentergebnis leseStapelargumente(const QStringList &argumente)
{
    Stapelargumentergebnis ergebnis;
    Stapelargumente &a = ergebnis.argumente;
    const auto fehler = [&](const QString &text) {
        ergebnis.fehler = text;
        return ergebnis;
    };

    bool nurNochDateien = false;
    QStringList dateien;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        QString arg = argumente[i];
        if (nurNochDateien || !arg.startsWith(u"--")) {
            dateien << arg;
            continue;
        }
        if (arg == u"--") {
            nurNochDateien = true;
            continue;
        }
        // Both "--from 01.01.2024" and "--from=01.01.2024".
        std::optional<QString> wert;
        if (const qsizetype gleich = arg.indexOf(u'='); gleich > 0) {
            wert = arg.mid(gleich + 1);
            arg.truncate(gleich);
        }
        const auto holeWert = [&]() -> std::optional<QString> {
            if (wert)
                return wert;
            if (i + 1 < argumente.size())
                return argumente[++i];
            return std::nullopt;
        };
        const auto schalter = [&](bool &ziel) {
            ziel = true;
            return !wert.has_value();
        };

        if (arg == u"--help" || arg == u"--hilfe") {
            a.hilfe = true;
            continue;
        }
        if (arg == u"--reverse-sign") {
            if (!schalter(a.vorzeichenUmkehren))
                return fehler(QStringLiteral("Die Option --reverse-sign nimmt keinen Wert."));
            continue;
        }
        if (arg == u"--only-negative") {
            if (!schalter(a.nurNegative))
                return fehler(QStringLiteral("Die Option --only-negative nimmt keinen Wert."));
            continue;
        }
        if (arg == u"--dry-run") {
            if (!schalter(a.probelauf))
                return fehler(QStringLiteral("Die Option --dry-run nimmt keinen Wert."));
            continue;
        }
        if (arg == u"--allow-duplicates") {
            if (!schalter(a.duplikateErlauben))
                return fehler(QStringLiteral("Die Option --allow-duplicates nimmt keinen Wert."));
            continue;
        }
        if (arg == u"--journal") {
            if (!schalter(a.journalZeigen))
                return fehler(QStringLiteral("Die Option --journal nimmt keinen Wert."));
            continue;
        }
        QString *ziel = nullptr;
        std::optional<QString> *optionalesZiel = nullptr;
        if (arg == u"--settings")
            ziel = &a.einstellungen;
        else if (arg == u"--preset")
            ziel = &a.voreinstellung;
        else if (arg == u"--account")
            ziel = &a.konto;
        else if (arg == u"--from")
            optionalesZiel = &a.von;
        else if (arg == u"--to")
            optionalesZiel = &a.bis;
        else
            return fehler(QStringLiteral("Unbekannte Option: %1").arg(arg));

        const std::optional<QString> gelesen = holeWert();
        if (!gelesen)
            return fehler(QStringLiteral("Die Option %1 braucht einen Wert.").arg(arg));
        if (ziel)
            *ziel = *gelesen;
        else
            *optionalesZiel = *gelesen;
    }

    if (a.hilfe || (a.journalZeigen && dateien.isEmpty()))
        return ergebnis;
    if (dateien.isEmpty())
        return fehler(QStringLiteral("Es fehlt die Kontoauszugsdatei."));
    if (dateien.size() > 1)
        return fehler(QStringLiteral("Bitte nur eine Kontoauszugsdatei angeben."));
    a.kontoauszug = dateien.first();
    return ergebnis;
}

QString stapelKurzhilfe()
{
    return QStringLiteral("Aufruf: csv-import-batch [--settings DATEI] [--preset NAME] [--account NAME]\n"
                          "                         [--from DATUM] [--to DATUM] [--reverse-sign]\n"
                          "                         [--only-negative] [--dry-run] [--allow-duplicates]\n"
                          "                         KONTOAUSZUG\n"
                          "       csv-import-batch --journal\n"
                          "Mehr mit: csv-import-batch --help\n");
}

QString stapelHilfe()
{
    return QStringLiteral(
        "Aufruf: csv-import-batch [OPTIONEN] KONTOAUSZUG\n"
        "\n"
        "Importiert einen Kontoauszug (CSV) ohne Fenster nach Finoxa, mit denselben\n"
        "Einstellungen und Regeln wie das Programm Finoxa CSV-Import.\n"
        "\n"
        "Optionen:\n"
        "  --settings DATEI   Einstellungsdatei statt der eigenen \"csv-import.plist\"\n"
        "  --preset NAME      Importvoreinstellung anwenden, z.B. \"DKB VISA\"\n"
        "  --account NAME     Konto in der Kontenmappe (sonst das gespeicherte)\n"
        "  --from DATUM       Datum von, z.B. 01.03.2024\n"
        "  --to DATUM         Datum bis, z.B. 31.03.2024 oder Heute\n"
        "  --reverse-sign     Vorzeichen umkehren\n"
        "  --only-negative    Nur negative Umsätze importieren\n"
        "  --dry-run          Nichts übergeben, sondern jede Buchung als Zeile ausgeben:\n"
        "                     neun Felder, durch Tabulatoren getrennt; \\\\, \\t, \\r und \\n\n"
        "                     stehen für Backslash, Tabulator, Wagenrücklauf und Zeilenende\n"
        "                     Bereits übergebene Buchungen bekommen ein zehntes Feld,\n"
        "                     z.B. \"bereits übergeben am 12.12.2026\"\n"
        "  --allow-duplicates Auch Buchungen übergeben, die laut Importprotokoll schon\n"
        "                     übergeben wurden (sonst werden sie ausgelassen); auch\n"
        "                     übergeben, wenn das Importprotokoll nicht nutzbar ist\n"
        "  --journal          Die Läufe aus dem Importprotokoll ausgeben, neueste zuerst:\n"
        "                     Zeit, Datei, Konto, übergeben, ausgelassen, Zustand\n"
        "  --help             Diese Hilfe\n"
        "\n"
        "Rückgabewert: 0 bei Erfolg; 1 wenn die Spaltennummern nicht passen, der\n"
        "Kontoauszug nicht gelesen werden kann, ein Skript fehlschlägt oder das\n"
        "Importprotokoll nicht nutzbar ist (ohne --allow-duplicates); 2 bei falschen\n"
        "Argumenten.\n");
}
