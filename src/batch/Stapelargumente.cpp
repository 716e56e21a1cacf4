/*
 * Reads the batch importer's command line into Stapelargumente and builds its short usage and its
 * full help, all three from the one option table. leseStapelargumente hands each table entry to
 * QCommandLineParser and turns the parser's failures into German messages. It then copies the
 * values out, checks each --set assignment and requires exactly one statement file, except when
 * help, version, the layout list or the journal without a file is asked for. stapelKurzhilfe and
 * stapelHilfe lay the same entries out, using umbrochen to wrap long runs of parts.
 */
#include "batch/Stapelargumente.h"

#include "settings/Einstellungsdatei.h"
#include "text/Text.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// Every option once: the parser, the usage line and the help are made from
// this table. The first one-letter name and the first long name are shown.
struct Option
{
    // Every name goes to the parser; langerName picks the first with more than one character, so
    // the help entry shows as --help, never --hilfe.
    QStringList namen;
    QString wert; // the value's name in the help; empty for a switch
    QString hilfe; // lines after the first are indented under it
};

// Built once on the first call; findeOption hands out pointers into this static list, which stay
// valid for the rest of the run.
const QList<Option> &optionen()
{
    static const QList<Option> tabelle = {
        { { QStringLiteral("settings") }, QStringLiteral("DATEI"),
            QStringLiteral("Einstellungsdatei statt der eigenen \"csv-import.plist\"") },
        { { QStringLiteral("preset") }, QStringLiteral("NAME"),
            QStringLiteral("Importvoreinstellung anwenden, z.B. \"DKB VISA\"") },
        { { QStringLiteral("layout") }, QStringLiteral("NAME"),
            QStringLiteral("Bankformat anwenden, nach --settings und --preset, z.B.\n"
                           "\"DKB Girokonto (seit 2023)\"; \"auto\": das an der Datei\n"
                           "erkannte; passt keines, die an ihrem Inhalt sicher erkannten\n"
                           "Spalten (sonst Abbruch mit Rückgabewert 2 und Vorschlag)") },
        { { QStringLiteral("layouts") }, {}, QStringLiteral("Die Bankformate auflisten, eigene zuerst") },
        { { QStringLiteral("propose") }, {},
            QStringLiteral("Nichts übergeben, sondern Spalten für den Kontoauszug\n"
                           "vorschlagen, als --set-Optionen zum Einfügen") },
        { { QStringLiteral("set") }, QStringLiteral("SCHLÜSSEL=WERT"),
            QStringLiteral("Eine Zeile der Einstellungsdatei setzen, nach --settings,\n"
                           "--preset und --layout; mehrfach, z.B. --set Datum=2 --set Betrag=9") },
        { { QStringLiteral("account") }, QStringLiteral("NAME"),
            QStringLiteral("Konto in der Kontenmappe (sonst das gespeicherte)") },
        { { QStringLiteral("iban") }, QStringLiteral("IBAN"),
            QStringLiteral("Aus einer camt-, MT940- oder OFX-Datei (oder ZIP-Datei)\n"
                           "mit Umsätzen mehrerer Konten die dieses Kontos lesen") },
        { { QStringLiteral("from") }, QStringLiteral("DATUM"), QStringLiteral("Datum von, z.B. 01.03.2024") },
        { { QStringLiteral("to") }, QStringLiteral("DATUM"),
            QStringLiteral("Datum bis, z.B. 31.03.2024 oder Heute") },
        { { QStringLiteral("reverse-sign") }, {}, QStringLiteral("Vorzeichen umkehren") },
        { { QStringLiteral("no-reverse-sign") }, {},
            QStringLiteral("„Vorzeichen umkehren“ ausschalten, auch nach --preset") },
        { { QStringLiteral("only-negative") }, {}, QStringLiteral("Nur negative Umsätze importieren") },
        { { QStringLiteral("no-only-negative") }, {},
            QStringLiteral("„Nur negative Umsätze importieren“ ausschalten, z.B. nach\n"
                           "--preset \"LBB VISA\"") },
        { { QStringLiteral("dry-run") }, {},
            QStringLiteral("Nichts übergeben, sondern jede Buchung als Zeile ausgeben:\n"
                           "neun Felder, durch Tabulatoren getrennt; \\\\, \\t, \\r und \\n\n"
                           "stehen für Backslash, Tabulator, Wagenrücklauf und Zeilenende.\n"
                           "Bereits übergebene Buchungen bekommen ein zehntes Feld,\n"
                           "z.B. \"bereits übergeben am 12.12.2026\"") },
        { { QStringLiteral("allow-duplicates") }, {},
            QStringLiteral("Auch Buchungen übergeben, die laut Importprotokoll schon\n"
                           "übergeben wurden (sonst werden sie ausgelassen); auch\n"
                           "übergeben, wenn das Importprotokoll nicht nutzbar ist") },
        { { QStringLiteral("journal") }, {},
            QStringLiteral("Die Läufe aus dem Importprotokoll ausgeben, neueste zuerst:\n"
                           "Zeit, Datei, Konto, übergeben, ausgelassen, Zustand") },
        { { QStringLiteral("version") }, {}, QStringLiteral("Die Versionsnummer") },
        { { QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("hilfe") }, {},
            QStringLiteral("Diese Hilfe") },
    };
    return tabelle;
}

// Gives an empty string for an entry with only one-letter names, which no entry of the table has.
QString langerName(const Option &option)
{
    for (const QString &name : option.namen)
        if (name.size() > 1)
            return u"--" + name;
    return {};
}

// Exact, case-sensitive match against any of an entry's names; nullptr when none matches.
const Option *findeOption(QStringView name)
{
    for (const Option &option : optionen())
        if (option.namen.contains(name))
            return &option;
    return nullptr;
}

// "-x" or "--name" as the user typed it, for the name the parser reports.
QString geschrieben(const QStringList &argumente, const QString &name)
{
    // Nothing after "--" is an option, so the search stops there. If the name is not found, the
    // caller still gets "--name".
    for (const QString &arg : argumente) {
        if (arg == u"--")
            break;
        // Drops a value given with "=", so "--frm=x" compares as "--frm", and its name "frm"
        // (after two dashes) matches.
        const QString ohneWert = arg.section(u'=', 0, 0);
        if (ohneWert.startsWith(u'-')
            && QStringView(ohneWert).sliced(ohneWert.startsWith(u"--") ? 2 : 1) == name)
            return ohneWert;
    }
    return u"--" + name;
}

// The key is what stands before the first "="; the value may be empty, which is accepted for every
// key but Datumsfolge unless liesDatumsfolge takes it.
Ergebnis<void> pruefeSchluesselUndWert(const QString &zuweisung)
{
    const qsizetype gleich = zuweisung.indexOf(u'=');
    // Catches both a missing "=" (-1) and an empty key such as "=5" (0).
    if (gleich <= 0)
        return Fehler { QStringLiteral("--set erwartet SCHLÜSSEL=WERT, nicht \"%1\".").arg(zuweisung) };
    // Keys match regardless of case, so the key may be typed in any case.
    if (!einstellungsSchluessel().contains(zuweisung.first(gleich), Qt::CaseInsensitive)) {
        return Fehler {
            QStringLiteral("--set: \"%1\" ist kein Schlüssel der Einstellungsdatei. Möglich sind: %2")
                .arg(zuweisung.first(gleich), einstellungsSchluessel().join(QStringLiteral(", ")))
        };
    }
    // Filled only to test whether the value reads as a Datumsfolge; the read value is not kept.
    Datumsfolge folge;
    if (Text::gleich(zuweisung.first(gleich), u"Datumsfolge")
        && !liesDatumsfolge(zuweisung.mid(gleich + 1), folge))
        return Fehler { QStringLiteral("--set Datumsfolge: \"%1\" gibt es nicht. Möglich sind: %2, %3, %4")
                            .arg(zuweisung.mid(gleich + 1), datumsfolgeText(Datumsfolge::Automatisch),
                                datumsfolgeText(Datumsfolge::TagZuerst),
                                datumsfolgeText(Datumsfolge::MonatZuerst)) };
    // An empty result means the assignment passed.
    return {};
}

// `teile` after `anfang`, each after a blank, in lines of at most 78
// characters; further lines start with `einzug`.
QString umbrochen(const QString &anfang, const QStringList &teile, const QString &einzug)
{
    QString text = anfang;
    qsizetype zeilenanfang = 0;
    // The current line's length is text.size() - zeilenanfang. For example, with 70 characters on
    // the line, a part of 8 needs 70 + 1 + 8 = 79 > 78, so it starts a new line after the indent.
    // A part too long for any line still goes on a line of its own.
    for (const QString &teil : teile) {
        if (text.size() - zeilenanfang + 1 + teil.size() > 78) {
            text += u'\n';
            zeilenanfang = text.size();
            text += einzug;
        }
        text += u' ' + teil;
    }
    return text;
}

} // namespace

Ergebnis<Stapelargumente> leseStapelargumente(const QStringList &argumente)
{
    Stapelargumente a;

    QCommandLineParser parser;
    // "-help" and "--help" alike; no bundling of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An entry with a value name becomes an option that takes a value; one without it becomes a
    // switch.
    for (const Option &option : optionen())
        parser.addOption(QCommandLineOption(option.namen, option.hilfe, option.wert));
    // parse skips the first entry as the program name, so one is put before the user's arguments.
    // It fails on an unknown option, a missing value or a value given to a switch.
    if (!parser.parse(QStringList { QStringLiteral("csv-import-batch") } + argumente)) {
        // Unknown options are reported first, spelled as the user typed them.
        if (!parser.unknownOptionNames().isEmpty())
            return Fehler { QStringLiteral("Unbekannte Option: %1")
                                .arg(geschrieben(argumente, parser.unknownOptionNames().first())) };
        // The parser's own texts are English; its message names the option in quotes.
        const QString name
            = QRegularExpression(QStringLiteral("'-*([^'=]*)")).match(parser.errorText()).captured(1);
        // The name caught from the parser's message (for example, "from" from a message quoting
        // '--from') picks the entry. If none matches, the English text is passed on unchanged.
        const Option *option = findeOption(name);
        if (!option)
            return Fehler { parser.errorText() };
        // A switch can only fail by getting a value (for example, "--dry-run=1"). An option that
        // takes a value can only fail by lacking one, so the message follows from whether the
        // entry has a value name.
        return Fehler { option->wert.isEmpty()
                ? QStringLiteral("Die Option %1 nimmt keinen Wert.").arg(langerName(*option))
                : QStringLiteral("Die Option %1 braucht einen Wert.").arg(langerName(*option)) };
    }

    // isSet is true for any of the entry's names, so -h, -help, --help and --hilfe all set it.
    a.hilfe = parser.isSet(QStringLiteral("help"));
    a.version = parser.isSet(QStringLiteral("version"));
    a.einstellungen = parser.value(QStringLiteral("settings"));
    a.voreinstellung = parser.value(QStringLiteral("preset"));
    a.bankformat = parser.value(QStringLiteral("layout"));
    a.bankformateZeigen = parser.isSet(QStringLiteral("layouts"));
    a.vorschlagen = parser.isSet(QStringLiteral("propose"));
    a.setzen = parser.values(QStringLiteral("set"));
    a.konto = parser.value(QStringLiteral("account"));
    a.iban = parser.value(QStringLiteral("iban"));
    // Set only when given, so without the option the field keeps the value it was constructed
    // with.
    if (parser.isSet(QStringLiteral("from")))
        a.von = parser.value(QStringLiteral("from"));
    if (parser.isSet(QStringLiteral("to")))
        a.bis = parser.value(QStringLiteral("to"));
    // optionNames lists each occurrence in command-line order, so the last of a pair wins. For
    // example, "--reverse-sign --no-reverse-sign" leaves false. If neither is given, the field is
    // left as it was.
    for (const QString &name : parser.optionNames()) {
        if (name == u"reverse-sign" || name == u"no-reverse-sign")
            a.vorzeichenUmkehren = name == u"reverse-sign";
        else if (name == u"only-negative" || name == u"no-only-negative")
            a.nurNegative = name == u"only-negative";
    }
    a.probelauf = parser.isSet(QStringLiteral("dry-run"));
    a.duplikateErlauben = parser.isSet(QStringLiteral("allow-duplicates"));
    a.journalZeigen = parser.isSet(QStringLiteral("journal"));

    // These requests need no statement file, so they return before --set and the file are checked.
    // --journal with a file goes on and must pass the checks below.
    if (a.hilfe || a.version || a.bankformateZeigen
        || (a.journalZeigen && parser.positionalArguments().isEmpty()))
        return a;
    // The first faulty assignment ends the reading with its message.
    for (const QString &zuweisung : std::as_const(a.setzen)) {
        if (const Ergebnis<void> geprueft = pruefeSchluesselUndWert(zuweisung); !geprueft.ok())
            return Fehler { geprueft.meldung() };
    }
    // Arguments after "--" count as files too, so exactly one positional argument is accepted.
    const QStringList dateien = parser.positionalArguments();
    if (dateien.isEmpty())
        return Fehler { QStringLiteral("Es fehlt die Kontoauszugsdatei.") };
    if (dateien.size() > 1)
        return Fehler { QStringLiteral("Bitte nur eine Kontoauszugsdatei angeben.") };
    a.kontoauszug = dateien.first();
    return a;
}

QString stapelKurzhilfe()
{
    QStringList teile;
    for (const Option &option : optionen()) {
        // Help and version are left out of the usage line; the line "Mehr mit" points to the help
        // instead.
        if (option.namen.contains(u"help") || option.namen.contains(u"version"))
            continue;
        // A switch shows as "[--dry-run]" and an option with a value as "[--from DATUM]".
        teile << u'[' + langerName(option) + (option.wert.isEmpty() ? QString() : u' ' + option.wert) + u']';
    }
    teile << QStringLiteral("KONTOAUSZUG");
    const QString anfang = QStringLiteral("Aufruf: csv-import-batch");
    // The indent is as wide as the opening, so continued parts start under the first part.
    return umbrochen(anfang, teile, QString(anfang.size(), u' ')) + u'\n' + QString(anfang.size() - 6, u' ')
        + u"csv-import-batch --journal\nMehr mit: csv-import-batch --help\n";
}

QString stapelHilfe()
{
    QStringList setSchluessel = einstellungsSchluessel();
    // Each key but the last gets a comma and the last a full stop, so keys A and B give "A, B."
    // once wrapped.
    for (qsizetype i = 0; i < setSchluessel.size(); ++i)
        setSchluessel[i] += i + 1 < setSchluessel.size() ? u',' : u'.';
    QString optionenText;
    for (const Option &option : optionen()) {
        // The left column is two blanks, each one-letter name as "-h, ", then the long name and
        // the value name, for example "  -h, --help".
        QString links = QStringLiteral("  ");
        for (const QString &name : option.namen) {
            if (name.size() == 1)
                links += u'-' + name + u", ";
        }
        links += langerName(option);
        if (!option.wert.isEmpty())
            links += u' ' + option.wert;
        // Help text starts at column 24. A left column that would leave fewer than two blanks
        // before it (for example, 23 characters: 23 + 2 > 24) puts the help on the next line,
        // indented to column 24.
        constexpr qsizetype spalte = 24;
        const QStringList zeilen = option.hilfe.split(u'\n');
        if (links.size() + 2 > spalte)
            optionenText += links + u'\n' + QString(spalte, u' ');
        else
            optionenText += links.leftJustified(spalte);
        // Further help lines are indented to the same column, so they stand under the first.
        optionenText += zeilen.join(u'\n' + QString(spalte, u' ')) + u'\n';
    }
    // The text after the options lists the --set keys, continued one blank in, and then the return
    // values.
    return QStringLiteral("Aufruf: csv-import-batch [OPTIONEN] KONTOAUSZUG\n"
                          "\n"
                          "Importiert einen Kontoauszug (CSV, camt-XML, MT940, OFX oder ZIP) ohne Fenster\n"
                          "nach Finoxa, mit denselben Einstellungen und Regeln wie das Programm Finoxa\n"
                          "CSV-Import.\n"
                          "\n"
                          "Optionen:\n")
        + optionenText + u'\n'
        + umbrochen(QStringLiteral("Schlüssel für --set:"), setSchluessel, QStringLiteral(" "))
        + QStringLiteral("\n"
                         "\n"
                         "Rückgabewert: 0 bei Erfolg; 1 wenn die Spaltennummern nicht passen, der\n"
                         "Kontoauszug nicht gelesen werden kann, ein Skript fehlschlägt oder das\n"
                         "Importprotokoll nicht nutzbar ist (ohne --allow-duplicates); 2 bei\n"
                         "falschen Argumenten, wenn weder Datum noch Betrag zugeordnet sind,\n"
                         "--layout auto weder ein Bankformat findet, das genau passt, noch die\n"
                         "Spalten sicher erkennt (oder die erkannten nicht zu jeder Zeile passen;\n"
                         "dann wird nichts übergeben), oder wenn eine camt-, MT940- oder OFX-Datei\n"
                         "mehrere Konten enthält und --iban fehlt. Mit --layout auto heißt 0: nach\n"
                         "einem Bankformat oder nach sicher erkannten Spalten gebucht.\n");
}
