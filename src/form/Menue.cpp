#include "form/Menue.h"

#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

Menü &Menü::instanz()
{
    // A QPointer, not a plain pointer: should a window delete the menu bar
    // after all, the next caller gets a new one instead of a dangling one.
    static QPointer<Menü> menue;
    if (!menue)
        menue = new Menü;
    return *menue;
}

Menü::Menü()
    : QMenuBar(nullptr)
{
    m_ablage = addMenu(QStringLiteral("Ablage"));
    m_ablage->setObjectName(QStringLiteral("UntitledMenu2"));
    m_ablageÖffnen = neuesItem(m_ablage, QStringLiteral("AblageÖffnen"), QStringLiteral("Öffnen"),
        QKeySequence(Qt::CTRL | Qt::Key_O));
    // Command-J: taken by none of the items here nor by any standard command
    // of the platforms the program runs on.
    m_ablageVorschau = neuesItem(m_ablage, QStringLiteral("AblageVorschau"), QStringLiteral("Vorschau…"),
        QKeySequence(Qt::CTRL | Qt::Key_J));
    m_importprotokoll = neuesItem(
        m_ablage, QStringLiteral("Importprotokoll"), QStringLiteral("Importprotokoll…"), QKeySequence());
    m_bankformatAnwenden = m_ablage->addMenu(QStringLiteral("Bankformat anwenden"));
    m_bankformatAnwenden->setObjectName(QStringLiteral("AblageBankformatAnwenden"));
    m_bankformatAnwenden->menuAction()->setObjectName(QStringLiteral("AblageBankformatAnwenden"));
    m_bankformatAnwenden->menuAction()->setMenuRole(QAction::NoRole);
    m_bankformatSichern = neuesItem(m_ablage, QStringLiteral("AblageBankformatSichern"),
        QStringLiteral("Als Bankformat sichern…"), QKeySequence());
    m_datumsfolge = m_ablage->addMenu(QStringLiteral("Datumsfolge bei „/“"));
    m_datumsfolge->setObjectName(QStringLiteral("AblageDatumsfolge"));
    m_datumsfolge->menuAction()->setObjectName(QStringLiteral("AblageDatumsfolge"));
    m_datumsfolge->menuAction()->setMenuRole(QAction::NoRole);
    auto *folgen = new QActionGroup(m_datumsfolge);
    const std::array<std::pair<QString, QString>, 3> folgenamen = { {
        { QStringLiteral("DatumsfolgeAutomatisch"), QStringLiteral("automatisch") },
        { QStringLiteral("DatumsfolgeTagZuerst"), QStringLiteral("Tag zuerst") },
        { QStringLiteral("DatumsfolgeMonatZuerst"), QStringLiteral("Monat zuerst") },
    } };
    for (std::size_t i = 0; i < folgenamen.size(); ++i) {
        QAction *a = neuesItem(m_datumsfolge, folgenamen[i].first, folgenamen[i].second, QKeySequence());
        a->setCheckable(true);
        folgen->addAction(a);
        m_datumsfolgen[i] = a;
    }
    m_datumsfolgen[std::size_t(Datumsfolge::Automatisch)]->setChecked(true);
    // On macOS the roles move these two into the application menu; elsewhere
    // they stay here, at the end.
    m_fileQuit = neuesItem(m_ablage, QStringLiteral("FileQuit"), QStringLiteral("Beenden"),
        QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole);
    m_aboutMenue = neuesItem(m_ablage, QStringLiteral("AboutMenue"), QStringLiteral("Über Finoxa CSV-Import"),
        QKeySequence(), QAction::AboutRole);

    m_bearbeiten = addMenu(QStringLiteral("Bearbeiten"));
    m_bearbeiten->setObjectName(QStringLiteral("UntitledMenu0"));
    m_editUndo = neuesItem(
        m_bearbeiten, QStringLiteral("EditUndo"), QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_untitledMenu1 = m_bearbeiten->addSeparator();
    m_untitledMenu1->setObjectName(QStringLiteral("UntitledMenu1"));
    m_untitledMenu1->setMenuRole(QAction::NoRole);
    m_editCut = neuesItem(m_bearbeiten, QStringLiteral("EditCut"), QStringLiteral("Ausschneiden"),
        QKeySequence(Qt::CTRL | Qt::Key_X));
    m_editCopy = neuesItem(m_bearbeiten, QStringLiteral("EditCopy"), QStringLiteral("Kopieren"),
        QKeySequence(Qt::CTRL | Qt::Key_C));
    m_editPaste = neuesItem(m_bearbeiten, QStringLiteral("EditPaste"), QStringLiteral("Einfügen"),
        QKeySequence(Qt::CTRL | Qt::Key_V));
    m_editClear
        = neuesItem(m_bearbeiten, QStringLiteral("EditClear"), QStringLiteral("Löschen"), QKeySequence());

    for (QAction *a : { m_ablageÖffnen, m_ablageVorschau, m_importprotokoll, m_bankformatSichern,
             m_datumsfolgen[0], m_datumsfolgen[1], m_datumsfolgen[2], m_fileQuit, m_aboutMenue }) {
        const QString name = a->objectName();
        connect(a, &QAction::triggered, this, [this, name] { ausfuehren(name); });
    }

    // The edit items are the focused text field's commands; a read-only field
    // offers only copying.
    connect(m_editUndo, &QAction::triggered, this, [this] {
        if (QLineEdit *feld = bearbeitungsfeld(); feld && !feld->isReadOnly())
            feld->undo();
    });
    connect(m_editCut, &QAction::triggered, this, [this] {
        if (QLineEdit *feld = bearbeitungsfeld(); feld && !feld->isReadOnly())
            feld->cut();
    });
    connect(m_editCopy, &QAction::triggered, this, [this] {
        if (QLineEdit *feld = bearbeitungsfeld())
            feld->copy();
    });
    connect(m_editPaste, &QAction::triggered, this, [this] {
        if (QLineEdit *feld = bearbeitungsfeld(); feld && !feld->isReadOnly())
            feld->paste();
    });
    // Without a selection QLineEdit::del() would take the next character.
    connect(m_editClear, &QAction::triggered, this, [this] {
        if (QLineEdit *feld = bearbeitungsfeld(); feld && !feld->isReadOnly() && feld->hasSelectedText())
            feld->del();
    });

    connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *neu) { fokusGewechselt(neu); });
    connect(m_bearbeiten, &QMenu::aboutToShow, this, [this] { bearbeitenAktualisieren(); });
    connect(m_ablage, &QMenu::aboutToShow, this, [this] { vorbereiten(); });
    connect(m_bearbeiten, &QMenu::aboutToShow, this, [this] { vorbereiten(); });
    bearbeitenAktualisieren();
}

QAction *Menü::neuesItem(
    QMenu *menue, const QString &name, const QString &text, const QKeySequence &kurz, QAction::MenuRole rolle)
{
    QAction *a = menue->addAction(text);
    a->setObjectName(name);
    a->setShortcut(kurz);
    // Without an explicit role Qt guesses from the text and might move
    // "Öffnen" or "Einfügen" into the macOS application menu.
    a->setMenuRole(rolle);
    return a;
}

QAction *Menü::item(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return findChild<QAction *>(name);
}

void Menü::handlerEintragen(const QString &item, QWidget *fenster, Handler handler)
{
    m_handler.append({ item, true, fenster, std::move(handler) });
}

void Menü::handlerEintragen(const QString &item, Handler handler)
{
    m_handler.append({ item, false, nullptr, std::move(handler) });
}

void Menü::vorbereitungEintragen(QWidget *fenster, std::function<void()> vorbereitung)
{
    m_vorbereitungen.append({ fenster, std::move(vorbereitung) });
}

void Menü::vorbereiten()
{
    m_vorbereitungen.removeIf([](const Vorbereitung &v) { return !v.fenster; });
    const QList<Vorbereitung> vorbereitungen = m_vorbereitungen;
    for (const Vorbereitung &v : vorbereitungen) {
        if (v.fenster && v.fenster->isActiveWindow())
            v.vorbereitung();
    }
    sperreAnwenden();
}

void Menü::sperren(bool gesperrt)
{
    m_gesperrt = gesperrt;
    if (gesperrt) {
        sperreAnwenden();
        return;
    }
    for (QAction *a : { m_ablageÖffnen, m_ablageVorschau, m_bankformatAnwenden->menuAction(),
             m_bankformatSichern, m_datumsfolge->menuAction() })
        a->setEnabled(true);
    bearbeitenAktualisieren();
}

void Menü::sperreAnwenden()
{
    if (!m_gesperrt)
        return;
    for (QAction *a :
        { m_ablageÖffnen, m_ablageVorschau, m_bankformatAnwenden->menuAction(), m_bankformatSichern,
            m_datumsfolge->menuAction(), m_editUndo, m_editCut, m_editCopy, m_editPaste, m_editClear })
        a->setEnabled(false);
}

void Menü::ausfuehren(const QString &item)
{
    m_handler.removeIf([](const Eintrag &e) { return e.vonFenster && !e.fenster; });
    // A handler may register or remove others; work on a copy.
    const QList<Eintrag> handler = m_handler;
    for (const Eintrag &e : handler) {
        if (e.vonFenster && e.item == item && e.fenster && e.fenster->isActiveWindow() && e.handler())
            return;
    }
    for (const Eintrag &e : handler) {
        if (!e.vonFenster && e.item == item && e.handler())
            return;
    }
    // What the platform does with a quit command nobody handled: quit,
    // without any of the program's own steps.
    if (item == m_fileQuit->objectName())
        QCoreApplication::quit();
}

void Menü::fokusGewechselt(QWidget *neu)
{
    // Opening the menus or moving from one to the next hands the focus to
    // the menu bar or a menu; the edit items still belong to the field the
    // user was typing in.
    if (qobject_cast<QMenuBar *>(neu) || qobject_cast<QMenu *>(neu))
        return;
    m_feld = qobject_cast<QLineEdit *>(neu);
    bearbeitenAktualisieren();
}

QLineEdit *Menü::bearbeitungsfeld() const
{
    if (m_feld && m_feld->isEnabled() && m_feld->window() == QApplication::activeWindow())
        return m_feld;
    return nullptr;
}

void Menü::bearbeitenAktualisieren()
{
    QLineEdit *feld = bearbeitungsfeld();
    const bool schreibbar = feld && !feld->isReadOnly();
    m_editUndo->setEnabled(schreibbar);
    m_editCut->setEnabled(schreibbar);
    m_editCopy->setEnabled(feld != nullptr);
    m_editPaste->setEnabled(schreibbar);
    m_editClear->setEnabled(schreibbar);
    sperreAnwenden();
}

bool Menü::event(QEvent *ereignis)
{
    if (ereignis->type() == QEvent::ParentChange)
        anFensterBinden();
    return QMenuBar::event(ereignis);
}

void Menü::anFensterBinden()
{
    disconnect(m_fensterBindung);
    QWidget *fenster = window();
    if (fenster == this)
        return;
    // A widget announces its destruction before it deletes its children, so
    // the menu bar can still step out of the way.
    m_fensterBindung = connect(fenster, &QObject::destroyed, this, [this] { setParent(nullptr); });
}
