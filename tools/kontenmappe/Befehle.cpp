/*
 * Implements the four commands on top of Kontenmappe. Each checks its arguments, finds the account
 * book through kontenmappenPfad and writes its result to stdout, ending with ausgabeAbschliessen
 * so that a failed write becomes status 1. Refusals and errors travel as Fehler up to main, which
 * turns them into the exit status.
 */
#include "Befehle.h"

#include "Ablageort.h"
#include "Fehler.h"
#include "Kontenmappe.h"

#include <cstdio>
#include <iostream>

namespace {

void keineArgumente(const char *befehl, const std::vector<std::string> &argumente)
{
    if (!argumente.empty())
        throw Fehler(std::string(befehl) + " erwartet keine weiteren Angaben.", aufruffehler);
}

// Unlike konten, commands that need existing data turn a missing file into an error that says how
// to create one.
Kontenmappe vorhandeneKontenmappe(const std::filesystem::path &pfad)
{
    std::optional<Kontenmappe> mappe = Kontenmappe::oeffnen(pfad);
    if (!mappe)
        throw Fehler("Unter „" + pfad.string()
            + "“ gibt es keine Kontenmappe. Anlegen mit: kontenmappe anlegen KONTO…");
    return std::move(*mappe);
}

// One booking per line: the few characters that would break the line or
// the columns are written as escapes.
std::string maskiert(const std::string &feld)
{
    std::string aus;
    aus.reserve(feld.size());
    // Backslash is escaped too, because otherwise a field holding a backslash followed by t could
    // not be told apart from one holding a tab: a tab becomes \t, while a literal \t becomes \\t.
    for (const char c : feld) {
        switch (c) {
        case '\\':
            aus += "\\\\";
            break;
        case '\t':
            aus += "\\t";
            break;
        case '\r':
            aus += "\\r";
            break;
        case '\n':
            aus += "\\n";
            break;
        default:
            aus += c;
        }
    }
    return aus;
}

std::string verbunden(const std::vector<std::string> &teile, const std::string &trenner)
{
    std::string text;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        if (i > 0)
            text += trenner;
        text += teile[i];
    }
    return text;
}

// "0", "00", "0000": what the program hands over for a line without an amount.
bool nurNullen(const std::string &betrag)
{
    // The empty string does not count as all zeros here, so an empty amount reaches
    // Kontenmappe::buchen and is refused there rather than skipped.
    return !betrag.empty() && betrag.find_first_not_of('0') == std::string::npos;
}

int ausgabeAbschliessen()
{
    // Flushing before the check makes write errors, such as a closed pipe, show up now rather than
    // being lost at exit.
    std::cout.flush();
    if (!std::cout)
        throw Fehler("Die Ausgabe ließ sich nicht schreiben.");
    return 0;
}

} // namespace

int anlegen(const std::vector<std::string> &argumente)
{
    const std::filesystem::path pfad = kontenmappenPfad();
    Kontenmappe::anlegen(pfad, argumente);
    std::cout << "Kontenmappe angelegt: " << pfad.string() << " (Konten: " << verbunden(argumente, ", ")
              << ")\n";
    return ausgabeAbschliessen();
}

int konten(const std::vector<std::string> &argumente)
{
    keineArgumente("konten", argumente);
    std::optional<Kontenmappe> mappe = Kontenmappe::oeffnen(kontenmappenPfad());
    // No account book means no accounts, so the command prints nothing and succeeds, as the help
    // text promises.
    if (!mappe)
        return 0;
    std::cout << verbunden(mappe->konten(), ", ") << '\n';
    return ausgabeAbschliessen();
}

int buchen(const std::vector<std::string> &argumente)
{
    Buchung buchung;
    // This is checked before the account book is opened, so a wrong count is reported with status
    // 2 even when there is no file.
    if (argumente.size() != buchung.size())
        throw Fehler(
            "buchen erwartet genau neun Werte (DATUM VALUTA BETRAG VON AN KATEGORIE KLIENT KOMMENTAR "
            "SELBSTDEFINIERT), nicht "
                + std::to_string(argumente.size()) + ". Nichts gebucht.",
            aufruffehler);
    std::copy(argumente.begin(), argumente.end(), buchung.begin());

    // The book is opened before the skip checks below, so even a row that would be skipped fails
    // when there is no account book.
    Kontenmappe mappe = vorhandeneKontenmappe(kontenmappenPfad());
    // The program hands over rows it was told to leave out this way.
    if (buchung[3].empty() && buchung[4].empty()) {
        std::cout << "Nicht gebucht: Von-Konto und An-Konto sind leer.\n";
        return ausgabeAbschliessen();
    }
    // A heading line or a closing balance without amount comes over as zeros.
    if (nurNullen(buchung[2])) {
        std::cout << "Nicht gebucht: Der Betrag ist 0.\n";
        return ausgabeAbschliessen();
    }
    mappe.buchen(buchung);
    return 0;
}

int buchungen(const std::vector<std::string> &argumente)
{
    keineArgumente("buchungen", argumente);
    Kontenmappe mappe = vorhandeneKontenmappe(kontenmappenPfad());
    mappe.fuerJedeBuchung([](const Buchung &buchung) {
        for (std::size_t i = 0; i < buchung.size(); ++i)
            std::cout << (i > 0 ? "\t" : "") << maskiert(buchung[i]);
        std::cout << '\n';
    });
    return ausgabeAbschliessen();
}
