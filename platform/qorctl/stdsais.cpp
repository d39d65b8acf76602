#include "platform/qorctl/stdsais.h"

#include "platform/forms/clavier.h"
#include "platform/qorctl/exports.h"
#include "platform/win/chemins.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QValidator>

#include <utility>

namespace qorctl {

using forms::vbKeyDown;
using forms::vbKeyEnd;
using forms::vbKeyF4;
using forms::vbKeyHome;
using forms::vbKeyLeft;
using forms::vbKeyPageDown;
using forms::vbKeyPageUp;
using forms::vbKeyReturn;
using forms::vbKeyRight;
using forms::vbKeyTab;
using forms::vbKeyUp;

namespace {
    int codeVb(const QKeyEvent& e)
    {
        return forms::codeTouche(e.key(), e.modifiers() & Qt::KeypadModifier);
    }
    int shiftVb(const QKeyEvent& e)
    {
        return forms::masqueShift(int(e.modifiers())) | (e.key() == Qt::Key_Backtab ? forms::vbShiftMask : 0);
    }
}

// Keeps out, as they are typed or pasted, the characters the field refuses, and puts the
// others in the field's form (upper case, decimal comma).
class ValidateurSaisie : public QValidator
{
public:
    ValidateurSaisie(const saisie::ChampSaisie& champ, QObject* parent)
        : QValidator(parent)
        , m_champ(champ)
    {
    }

    State validate(QString& texte, int&) const override
    {
        const auto& p = m_champ.parametres();
        if (p.genre == saisie::Genre::Choix) return Acceptable;
        QString resultat;
        resultat.reserve(texte.size());
        for (const QChar c : texte) {
            // The blanks of a formatted number stay; they are read as nothing.
            if (p.genre == saisie::Genre::Nombre && (c == u' ' || c == QChar(0xA0) || c == QChar(0x202F))) {
                resultat += c;
                continue;
            }
            const auto admis = m_champ.filtre(c);
            if (!admis) return Invalid;
            resultat += *admis;
        }
        if (!m_champ.admis(resultat)) return Invalid;
        texte = resultat;
        return Acceptable;
    }

private:
    const saisie::ChampSaisie& m_champ;
};

class EditionSaisie : public QLineEdit
{
public:
    EditionSaisie(StdSais* champ, QWidget* parent)
        : QLineEdit(parent)
        , m_champ(champ)
    {
    }

    // The field's control is gone while its widget waits to be deleted (a loaded element of a
    // control array, freed with its unloaded window): the widget acts as a plain line from now on.
    void detache()
    {
        m_champ = nullptr;
        setValidator(nullptr);
    }

protected:
    bool event(QEvent* e) override
    {
        if (!m_champ) return QLineEdit::event(e);
        // Tab reaches keyPressEvent only when the field takes it: the grid's editor does.
        if (e->type() == QEvent::KeyPress && m_champ->m_gereDeplacements) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                && m_champ->touche(vbKeyTab, shiftVb(*k)))
                return true;
        }
        return QLineEdit::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (!m_champ) return QLineEdit::keyPressEvent(e);
        const int code = codeVb(*e);
        if (m_champ->touche(code, shiftVb(*e))) return;
        const auto& p = m_champ->m_champ.parametres();
        if (p.genre == saisie::Genre::Choix && !e->text().isEmpty() && e->text().at(0).isPrint()
            && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (m_champ->m_lectureSeule == 0) choisit(e->text().at(0));
            return;
        }
        m_derniereTouche = 0;
        QLineEdit::keyPressEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        if (!m_champ) return QLineEdit::focusInEvent(e);
        QLineEdit::focusInEvent(e);
        // The window coming back to the front gives the field back a focus it never left; the
        // first focus of a window that opens enters it as any other.
        if ((e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) && m_dedans)
            return;
        m_dedans = true;
        m_champ->entreeFocus();
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        if (!m_champ) return QLineEdit::focusOutEvent(e);
        QLineEdit::focusOutEvent(e);
        // Another window coming to the front (a message, a list) does not leave the field.
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
        // A field the focus never reached is not left: a handler that gives the focus back to the
        // field being left, while the focus is on its way to the next one, takes it from that next
        // field before it got it, and that field must not check (and act on) its old input.
        const bool dedans = std::exchange(m_dedans, false);
        if (!dedans) {
            m_derniereTouche = 0;
            return;
        }
        // The program moving the focus through a field left untouched is no leave: a handler
        // that gives the focus back to a refused field must not make the field it passes
        // through check its own (perhaps still empty) input, and so on back and forth.
        if (e->reason() == Qt::OtherFocusReason && m_champ->m_champ.text() == m_champ->ValeurGotFocus()) {
            m_derniereTouche = 0;
            return;
        }
        int touche = m_derniereTouche;
        if ((e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) && touche == 0)
            touche = vbKeyTab;
        else if (e->reason() == Qt::MouseFocusReason)
            touche = 0;
        m_derniereTouche = 0;
        m_champ->sortieFocus(touche);
    }

public:
    void choisit(QChar c)
    {
        auto& champ = m_champ->m_champ;
        if (c == u' ') {
            const int n = int(champ.parametres().choix.size());
            for (int k = 1; k <= n; ++k) {
                const int i = (champ.indexCourant() + k) % n;
                if (!saisie::libelleChoix(champ.parametres().choix.at(i)).isEmpty()) {
                    champ.choisitIndex(i);
                    break;
                }
            }
        } else if (champ.choisitParTouche(c) < 0) {
            QApplication::beep();
            return;
        }
        m_champ->afficheTexte();
    }

    void listeChoix()
    {
        auto& champ = m_champ->m_champ;
        QMenu menu(this);
        QAction* courante = nullptr;
        const QStringList libelles = champ.libelles();
        for (int i = 0; i < libelles.size(); ++i) {
            if (libelles.at(i).isEmpty()) continue;
            QAction* a = menu.addAction(libelles.at(i));
            a->setData(i);
            a->setCheckable(true);
            a->setChecked(i == champ.indexCourant());
            if (i == champ.indexCourant()) courante = a;
        }
        if (courante) menu.setActiveAction(courante);
        if (QAction* choisie = menu.exec(mapToGlobal(QPoint(0, height())))) {
            champ.choisitIndex(choisie->data().toInt());
            m_champ->afficheTexte();
        }
    }

    StdSais* m_champ;
    int m_derniereTouche = 0;
    // Entered and not left since: the focus the window gets back is no new entry.
    bool m_dedans = false;
};

class ZoneSaisie : public QWidget
{
public:
    ZoneSaisie(StdSais* champ, QWidget* parent)
        : QWidget(parent)
    {
        auto* disposition = new QHBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(0);
        edition = new EditionSaisie(champ, this);
        edition->setValidator(new ValidateurSaisie(champ->m_champ, edition));
        disposition->addWidget(edition);
        bouton = new QToolButton(this);
        bouton->setText(QStringLiteral("…"));
        bouton->setFocusPolicy(Qt::NoFocus);
        bouton->setVisible(false);
        disposition->addWidget(bouton);
        setFocusProxy(edition);
        setFocusPolicy(Qt::StrongFocus);
    }

    EditionSaisie* edition;
    QToolButton* bouton;
};

StdSais::StdSais(forms::Form* form, const QString& name)
    : Control(form, name)
{
}

StdSais::~StdSais()
{
    if (m_edition) m_edition->detache();
}

StdSais::StdSais(const forms::Emplacement& e)
    : Control(e)
{
}

QWidget* StdSais::creeWidget(QWidget* parent)
{
    auto* z = new ZoneSaisie(this, parent);
    m_edition = z->edition;
    return z;
}

ZoneSaisie* StdSais::zone() const
{
    return static_cast<ZoneSaisie*>(widget());
}

void StdSais::connecte()
{
    ZoneSaisie* z = static_cast<ZoneSaisie*>(widgetCree());
    QObject::connect(z->edition, &QLineEdit::textChanged, z, [this](const QString& t) { texteEdite(t); });
    QObject::connect(z->bouton, &QToolButton::clicked, z, [this, z] {
        if (!z->edition->hasFocus()) z->edition->setFocus(Qt::OtherFocusReason);
        // A choice without search drops its list; any other field asks for its search.
        if (m_champ.parametres().genre == saisie::Genre::Choix && !m_champ.parametres().recherche) {
            if (m_lectureSeule == 0) z->edition->listeChoix();
            return;
        }
        declenche(Recherche, 1);
    });
    appliqueDescription();
    afficheTexte();
}

void StdSais::reinitialise()
{
    Control::reinitialise();
    m_champ = saisie::ChampSaisie();
    m_lectureSeule = 0;
    m_chemin = false;
    m_gereDeplacements = false;
    m_garde = false;
    m_hint.clear();
}

void StdSais::copieDe(const forms::Control& modele)
{
    Control::copieDe(modele);
    const auto& m = static_cast<const StdSais&>(modele);
    m_champ.setTypeChamp(m.m_champ.typeChamp());
    m_champ.setFormat(m.m_champ.format());
    m_champ.setParam(m.m_champ.param());
    m_lectureSeule = m.m_lectureSeule;
    m_chemin = m.m_chemin;
    m_gereDeplacements = m.m_gereDeplacements;
    m_hint = m.m_hint;
    m_champ.setTaux(m.m_champ.taux());
    m_champ.setTauxInverse(m.m_champ.tauxInverse());
    // As VB's Load, the new element starts with every property of the first, its text too.
    m_champ.setTexteSaisi(m.m_champ.texteSaisi());
    appliqueDescription();
    afficheTexte();
}

void StdSais::appliqueDescription()
{
    ZoneSaisie* z = static_cast<ZoneSaisie*>(widgetCree());
    if (!z) return;
    const auto& p = m_champ.parametres();
    const bool choix = p.genre == saisie::Genre::Choix;
    z->bouton->setVisible(p.recherche || choix);
    z->bouton->setText(p.recherche ? QStringLiteral("…") : QStringLiteral("▾"));
    z->edition->setReadOnly(choix || m_lectureSeule != 0);
    z->edition->setEchoMode(p.masque ? QLineEdit::Password : QLineEdit::Normal);
    z->edition->setToolTip(m_hint);
    z->edition->setMaxLength(p.genre == saisie::Genre::Texte && p.longueur > 0 ? p.longueur : 32767);
    Qt::Alignment a = p.genre == saisie::Genre::Nombre ? Qt::AlignRight : Qt::AlignLeft;
    if (p.cadrage == saisie::Cadrage::Gauche)
        a = Qt::AlignLeft;
    else if (p.cadrage == saisie::Cadrage::Droite)
        a = Qt::AlignRight;
    else if (p.cadrage == saisie::Cadrage::Centre)
        a = Qt::AlignHCenter;
    z->edition->setAlignment(a | Qt::AlignVCenter);
}

void StdSais::afficheTexte()
{
    ZoneSaisie* z = static_cast<ZoneSaisie*>(widgetCree());
    if (!z) return;
    const QString affiche = m_champ.texteAffiche();
    if (z->edition->text() == affiche) {
        return;
    }
    m_miseAJour = true;
    z->edition->setText(affiche);
    m_miseAJour = false;
    declenche(Change);
}

void StdSais::texteEdite(const QString& texte)
{
    if (m_miseAJour) return;
    if (m_champ.parametres().genre != saisie::Genre::Choix) m_champ.setTexteSaisi(texte);
    declenche(Change);
}

void StdSais::TypeChamp(int v)
{
    m_champ.setParam({});
    m_champ.setTypeChamp(v);
    appliqueDescription();
    afficheTexte();
}

void StdSais::Format(const QString& v)
{
    m_champ.setFormat(v);
    appliqueDescription();
    afficheTexte();
}

void StdSais::Param(const QString& v)
{
    m_champ.setParam(v);
    appliqueDescription();
    afficheTexte();
}

QString StdSais::Text() const
{
    return m_chemin ? win::cheminDuProgramme(m_champ.text()) : m_champ.text();
}

void StdSais::Text(const QString& v)
{
    widget();
    m_champ.setText(m_chemin ? win::cheminPourUtilisateur(v) : v);
    afficheTexte();
}

void StdSais::Chemin(bool v)
{
    const QString t = Text();
    m_chemin = v;
    Text(t);
}

vb::Variant StdSais::Valeur() const
{
    const QVariant v = m_champ.valeur();
    if (!v.isValid()) return vb::Null;
    if (v.typeId() == QMetaType::Int && m_champ.parametres().genre == saisie::Genre::Date)
        return vb::Variant::date(v.toInt() / 86400.0); // a time is a fraction of a day
    return vb::Variant::fromQVariant(v);
}

void StdSais::Valeur(const vb::Variant& v)
{
    widget();
    if (v.kind() == vb::Kind::Date && m_champ.parametres().genre == saisie::Genre::Date) {
        const double serie = v.reelBrut();
        const QDate jour = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serie)));
        const double fraction = serie - std::floor(serie);
        m_champ.setValeur(QDateTime(jour, QTime(0, 0).addSecs(static_cast<int>(fraction * 86400 + 0.5))));
    } else {
        m_champ.setValeur(v.toQVariant());
    }
    afficheTexte();
}

double StdSais::ValeurNum() const
{
    return m_champ.valeurNum();
}

void StdSais::ValeurNum(double v)
{
    widget();
    m_champ.setValeurNum(v);
    afficheTexte();
}

void StdSais::DateSaisie(int& jour, int& mois, int& annee) const
{
    m_champ.dateSaisie(jour, mois, annee);
}

void StdSais::Taux(double v)
{
    widget();
    m_champ.setTaux(v);
    afficheTexte();
}

void StdSais::TauxInverse(bool v)
{
    widget();
    m_champ.setTauxInverse(v);
    afficheTexte();
}

void StdSais::Hint(const QString& v)
{
    widget();
    m_hint = v;
    appliqueDescription();
}

void StdSais::LectureSeule(int v)
{
    widget();
    m_lectureSeule = v;
    appliqueDescription();
}

bool StdSais::ValideSaisie()
{
    widget();
    const bool ok = m_champ.valideSaisie();
    if (ok) afficheTexte();
    return ok;
}

int StdSais::SelStart() const
{
    return zone()->edition->selectionStart() >= 0 ? zone()->edition->selectionStart()
                                                  : zone()->edition->cursorPosition();
}

void StdSais::SelStart(int v)
{
    zone()->edition->setCursorPosition(v);
}

int StdSais::SelLength() const
{
    return int(zone()->edition->selectedText().size());
}

void StdSais::SelLength(int v)
{
    QLineEdit* e = zone()->edition;
    const int debut = e->selectionStart() >= 0 ? e->selectionStart() : e->cursorPosition();
    e->setSelection(debut, v);
}

QString StdSais::SelText() const
{
    return zone()->edition->selectedText();
}

void StdSais::SelText(const QString& v)
{
    zone()->edition->insert(v);
}

void StdSais::Message(int message)
{
    widget();
    if (message == MsgSaisieMaintenue) {
        m_champ.entre();
        afficheTexte();
        if (m_champ.parametres().selectionne) zone()->edition->selectAll();
    } else if (message == MsgSaisieTerminee) {
        const bool ok = m_champ.valideSaisie();
        noteSortie(!ok, KeyLostFocus());
        if (ok) afficheTexte();
    }
}

QString StdSais::texteVisible() const
{
    const ZoneSaisie* z = static_cast<const ZoneSaisie*>(widgetCree());
    return z ? z->edition->text() : m_champ.texteAffiche();
}

void StdSais::entreeFocus()
{
    if (m_garde)
        m_garde = false;
    else
        m_champ.entre();
    afficheTexte();
    QLineEdit* e = zone()->edition;
    if (m_champ.parametres().selectionne)
        e->selectAll();
    else
        e->setCursorPosition(int(e->text().size()));
}

void StdSais::sortieFocus(int touche)
{
    const bool ok = m_champ.valideSaisie();
    if (ok) afficheTexte();
    noteSortie(!ok, touche);
    declenche(Sortie);
}

bool StdSais::touche(int codeVb, int shift)
{
    ZoneSaisie* z = zone();
    EditionSaisie* e = z->edition;
    const auto& p = m_champ.parametres();
    const bool ctrl = shift & forms::vbCtrlMask;
    if (codeVb == vbKeyF4 && shift == 0) {
        if (p.recherche)
            declenche(Recherche, 0);
        else if (p.genre == saisie::Genre::Choix && m_lectureSeule == 0)
            e->listeChoix();
        else
            return false;
        return true;
    }
    if (p.genre == saisie::Genre::Choix && codeVb == vbKeyDown && (shift & forms::vbAltMask)
        && m_lectureSeule == 0) {
        e->listeChoix();
        return true;
    }

    int deplacement = 0;
    switch (codeVb) {
    case vbKeyReturn:
        deplacement = DeplaceSuivante;
        break;
    case vbKeyTab:
        deplacement = (shift & forms::vbShiftMask) ? DeplacePrecedente : DeplaceSuivante;
        break;
    case vbKeyUp:
        deplacement = DeplaceHaut;
        break;
    case vbKeyDown:
        deplacement = DeplaceBas;
        break;
    case vbKeyPageUp:
        deplacement = m_gereDeplacements ? DeplacePageHaut : 0;
        break;
    case vbKeyPageDown:
        deplacement = m_gereDeplacements ? DeplacePageBas : 0;
        break;
    case vbKeyHome:
        deplacement = m_gereDeplacements && ctrl ? DeplacePremiereLigne : 0;
        break;
    case vbKeyEnd:
        deplacement = m_gereDeplacements && ctrl ? DeplaceDerniereLigne : 0;
        break;
    case vbKeyLeft:
        deplacement
            = m_gereDeplacements && e->cursorPosition() == 0 && !e->hasSelectedText() ? DeplacePrecedente : 0;
        break;
    case vbKeyRight:
        deplacement = m_gereDeplacements && e->cursorPosition() == e->text().size() && !e->hasSelectedText()
            ? DeplaceSuivante
            : 0;
        break;
    default:
        break;
    }
    // Shift only changes Tab; Ctrl only goes with Home and End.
    const int admis = (codeVb == vbKeyHome || codeVb == vbKeyEnd) ? forms::vbCtrlMask : forms::vbShiftMask;
    if (deplacement == 0 || (shift & ~admis)) return false;
    e->m_derniereTouche = codeVb;
    if (m_gereDeplacements) {
        declenche(Deplacement, deplacement);
        return true;
    }
    // Outside a grid, Enter moves on like Tab; the arrows only in arrow-key mode.
    const bool fleche = codeVb == vbKeyUp || codeVb == vbKeyDown;
    if (fleche && modeFleches() == 0) return false;
    if (codeVb == vbKeyTab) return false; // Qt's own focus chain
    QWidget* fenetre = z->window();
    const bool avant = deplacement == DeplaceSuivante || deplacement == DeplaceBas;
    QWidget* suivant = avant ? e->nextInFocusChain() : e->previousInFocusChain();
    for (int garde = 0; suivant && suivant != e && garde < 1000; ++garde) {
        if (suivant->window() == fenetre && suivant->isVisible() && suivant->isEnabled()
            && (suivant->focusPolicy() & Qt::TabFocus) && !suivant->focusProxy())
            break;
        suivant = avant ? suivant->nextInFocusChain() : suivant->previousInFocusChain();
    }
    if (suivant && suivant != e) suivant->setFocus(avant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace qorctl
