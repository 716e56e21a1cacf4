// Reading the settings file: any bytes leave a usable form, and a form written
// and read back comes back as it was.
#include "Pruefung.h"

#include "settings/Einstellungsdatei.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void pruefeBrauchbar(const Importformular &formular)
{
    pruefe(!formular.text(Textfeld::ed_separator).isEmpty());
    pruefe(formular.encoding >= -1 && formular.encoding < anzahlZeichensaetze);
    for (const QString &text : formular.texte)
        pruefe(!text.contains(u'\n') && !text.contains(u'\r'));
}

// The account line is written twice, name first, index second; reading keeps
// the index.
void pruefeRundreise(
    const Importformular &formular, const Importformular &erwartet, const QString &kontoName, int kontoIndex)
{
    Importformular gelesen;
    QString kontoname;
    wendeEinstellungenAn(einstellungsText(formular, kontoName, kontoIndex), gelesen, kontoname);
    pruefe(gelesen == erwartet);
    pruefe(kontoname == QString::number(kontoIndex));
}

// A form as the window could hold it: any texts, any encoding item.
Importformular formularAus(FuzzedDataProvider &daten)
{
    Importformular formular;
    for (QString &text : formular.texte) {
        const std::string bytes = daten.ConsumeRandomLengthString(80);
        text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    formular.encoding = daten.ConsumeIntegralInRange(-1, anzahlZeichensaetze - 1);
    return formular;
}

// What survives the file: a line break in a value is written as a blank, and
// an empty separator reads back as ";".
Importformular nachDerDatei(Importformular formular)
{
    for (QString &text : formular.texte) {
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
    }
    if (formular.text(Textfeld::ed_separator).isEmpty())
        formular.text(Textfeld::ed_separator) = QStringLiteral(";");
    return formular;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes as a settings file.
    Importformular gelesen;
    QString kontoname;
    wendeEinstellungenAn(QByteArrayView(data, qsizetype(size)), gelesen, kontoname);
    pruefeBrauchbar(gelesen);
    const int kontoIndex = kontoIndexAus(kontoname, 5);
    pruefe(kontoIndex >= 0 && kontoIndex < 5);
    pruefeRundreise(gelesen, gelesen, kontoname, kontoIndex);

    // The same bytes as a form typed by hand.
    FuzzedDataProvider daten(data, size);
    const Importformular formular = formularAus(daten);
    const std::string name = daten.ConsumeRandomLengthString(40);
    const int index = daten.ConsumeIntegralInRange(-1, 1000);
    pruefeRundreise(
        formular, nachDerDatei(formular), QString::fromUtf8(name.data(), qsizetype(name.size())), index);
    return 0;
}
