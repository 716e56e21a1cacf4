#pragma once

#include "statement/Zeichensatz.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Says which encoding a statement is in when the one chosen in pop_Encoding
// is plainly wrong, judged from the file's bytes. Only sure signs count: a
// byte-order mark, the zero bytes of UTF-16, valid or invalid UTF-8, and
// German letters that only one of the single-byte encodings makes of the
// high bytes. When in doubt there is no hint, and plain ASCII never gets one
// (every encoding but UTF-16 reads it alike).
//
// `vollstaendig` is false when `bytes` are only the start of the file, so a
// character cut at their end is not taken for a fault.
std::optional<Zeichensatz> kodierungshinweis(QByteArrayView bytes, int eingestellt, bool vollstaendig = true);

// The same for the start of a file; no hint when it cannot be read. Tests
// change the file in `nachDemOeffnen`, between opening and reading it.
std::optional<Zeichensatz> kodierungshinweisFuerDatei(
    const QString &pfad, int eingestellt, const std::function<void()> &nachDemOeffnen = {});
