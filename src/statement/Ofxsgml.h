#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// No OFX path is nearly this deep; a hostile file could nest without end.
inline constexpr qsizetype hoechsteOfxTiefe = 64;

// The SGML form of OFX (1.x) as well-formed XML: an element whose text is not
// followed by its end tag is closed right after its text, and an end tag
// closes the elements still open inside it (empty leaves the file left
// open). `text` is UTF-8 with the header already blanked; its line ends are
// kept, so that a reader's lines are the file's. Text and the file's own end
// tags are kept; an "&" that starts no character or predefined entity
// becomes "&amp;", since SGML files write "AT&T" as it stands. A DTD or
// entity declaration, an end tag without its element, a cut-off file and
// nesting deeper than hoechsteOfxTiefe give false and the message.
bool schliesseOfxSgml(QByteArrayView text, QByteArray &xml, QString &fehler);

// "Zeile 3, Spalte 7" of byte `stelle` of UTF-8 text `text`.
QString ofxStelle(QByteArrayView text, qsizetype stelle);

// "Die OFX-Datei ist fehlerhaft: Zeile 12, Spalte 3: …", or with
// `unvollstaendig` "Die Datei ist keine vollständige OFX-Datei: …".
QString ofxFehler(const QString &stelle, const QString &grund, bool unvollstaendig = false);
