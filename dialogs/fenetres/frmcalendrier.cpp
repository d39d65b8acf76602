#include "dialogs/fenetres/frmcalendrier.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "dialogs/calendrier.h"
#include "dialogs/fenetres/frmpopupmenu.h"
#include "dialogs/menus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"

#include <QLocale>
#include <QWidget>

namespace dialogs {

namespace {

    constexpr long Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
    constexpr long Blanc = Rgb(255, 255, 255);
    constexpr long Gris = Rgb(192, 192, 192);
    constexpr long Bleu = Rgb(0, 64, 128);
    constexpr int HautGrille = 48;
    constexpr int BasGrille = 144;
    constexpr int DroiteGrille = 205;

    const char* const NomsMois[] = { "Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août",
        "Septembre", "Octobre", "Novembre", "Décembre" };

    QDate aujourdhui() { return vb::versQDate(vb::Date()); }

    QDate dateDeVariant(const vb::Variant& v)
    {
        if (v.isEmpty() || v.isNull() || !vb::IsDate(v)) return {};
        return vb::versQDate(vb::CDate(core::DateSiecle(v)));
    }

    // The format of a field's date, as written into it.
    QString texteDate(const QDate& d, const QString& format)
    {
        if (format == QLatin1String("mm/yy")) return d.toString(QStringLiteral("MM/yy"));
        if (format == QLatin1String("dd")) return d.toString(QStringLiteral("dd"));
        return d.toString(QStringLiteral("dd/MM/yy"));
    }

    int toucheCalendrier(int code)
    {
        switch (code) {
        case forms::vbKeyLeft:
            return Qt::Key_Left;
        case forms::vbKeyRight:
            return Qt::Key_Right;
        case forms::vbKeyUp:
            return Qt::Key_Up;
        case forms::vbKeyDown:
            return Qt::Key_Down;
        case forms::vbKeyHome:
            return Qt::Key_Home;
        case forms::vbKeyEnd:
            return Qt::Key_End;
        case forms::vbKeyPageUp:
            return Qt::Key_PageUp;
        case forms::vbKeyPageDown:
            return Qt::Key_PageDown;
        default:
            return 0;
        }
    }

    void bip() { core::ecran().Bip(); }

    // The loaded window of that name; the active one when several are.
    forms::Form* fenetreParNom(const QString& nom)
    {
        forms::Form* trouvee = nullptr;
        for (forms::Form* f : forms::Forms()) {
            if (f->Name().compare(nom, Qt::CaseInsensitive) != 0) continue;
            if (f == forms::Screen::ActiveForm()) return f;
            trouvee = f;
        }
        return trouvee;
    }

} // namespace

frmCalendrier::frmCalendrier()
    : forms::Form(QStringLiteral("frmCalendrier"))
{
}

QRect frmCalendrier::rectangleNomJour(int colonne) const
{
    return QRect(QPoint(30 + 25 * colonne, 28), QPoint(55 + 25 * colonne - 1, 47));
}

QRect frmCalendrier::rectangleCase(int index) const
{
    const int r = m_selection.rangees();
    const int rangee = index / 7, colonne = index % 7;
    const int haut = HautGrille + static_cast<int>(std::lround(rangee * 96.0 / r));
    const int bas = HautGrille + static_cast<int>(std::lround((rangee + 1) * 96.0 / r));
    return QRect(QPoint(30 + 25 * colonne + 1, haut), QPoint(55 + 25 * colonne - 1, bas - 1));
}

QRect frmCalendrier::rectangleSemaine(int rangee) const
{
    const QRect c = rectangleCase(rangee * 7);
    return QRect(QPoint(4, c.top()), QPoint(29, c.bottom()));
}

void frmCalendrier::Construit()
{
    Caption(QStringLiteral("Calendrier"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    ScaleMode(forms::vbPixels);
    AutoRedraw(true);
    FontName(QStringLiteral("tahoma"));
    FontSize(8.5);
    // The grid plus 10 pixels on the right, the status line plus 15 below, and the borders.
    Move(0, 0, (DroiteGrille + 10 + 8) * 15, (162 + 15 + 30) * 15);
    for (const char* m : NomsMois) ChMois.AddItem(QString::fromUtf8(m));
    for (int a = 1930; a <= 2029; ++a) ChAnnee.AddItem(QString::number(a));
    // The window works in pixels.
    ChMois.Move(35, 4, 84, 20);
    ChAnnee.Move(122, 4, 56, 20);
    Mois.Visible(false);
    Annee.Visible(false);
    // The combos change only with the mouse.
    ChMois.KeyDown = [](int& k, int) { k = 0; };
    ChAnnee.KeyDown = [](int& k, int) { k = 0; };
    ChMois.KeyPress = [](int& k) { k = 0; };
    ChAnnee.KeyPress = [](int& k) { k = 0; };
    ChMois.Click = [this] {
        if (m_synchro || ChMois.ListIndex() < 0) return;
        const QDate c = m_selection.curseur();
        const QDate premier(c.year(), ChMois.ListIndex() + 1, 1);
        apresDeplacement(m_selection.allerA(QDate(premier.year(), premier.month(), std::min(c.day(), premier.daysInMonth()))));
    };
    ChAnnee.Click = [this] {
        if (m_synchro || ChAnnee.ListIndex() < 0) return;
        const QDate c = m_selection.curseur();
        const QDate premier(1930 + ChAnnee.ListIndex(), c.month(), 1);
        apresDeplacement(m_selection.allerA(QDate(premier.year(), premier.month(), std::min(c.day(), premier.daysInMonth()))));
    };
    const char* fleches[] = { "<", ">" };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = btNavigation.cree(i);
        b.Caption(QString::fromLatin1(fleches[i]));
        b.Move(i == 0 ? 5 : DroiteGrille - 25, 4, 25, 20);
    }
    btNavigation.lie(&forms::CommandButton::Click, [this](int Index) {
        const QDate c = m_selection.curseur();
        const QDate autre = QDate(c.year(), c.month(), 1).addMonths(Index == 0 ? -1 : 1);
        apresDeplacement(m_selection.allerA(QDate(autre.year(), autre.month(), std::min(c.day(), autre.daysInMonth()))));
    });
    for (int i = 0; i < 4; ++i) {
        forms::CommandButton& d = Deplacement.cree(i);
        d.Move(-200, -200, 1, 1);
        d.TabStop(false);
    }
    Deplacement.lie(&forms::CommandButton::Click, [this](int Index) {
        try {
            apresDeplacement(m_selection.deplacement(Index, false));
            ecritChamps();
        } catch (const vb::Erreur&) {
            core::GereErreur(QStringLiteral("Calendrier (DC)"));
        }
    });
    Cloche.Move(-200, -200, 1, 1);
    LstPanel.Visible(false);
    LstSoc.MultiSelect(2);
    LstSoc.Visible(false);
    LstMemo.MultiLine(true);
    LstMemo.Visible(false);
    const char* legendes[] = { "Quitter;Ech", "Valider;F2" };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Visible(false);
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmCalendrier::Form_Load()
{
    try {
        const QStringList position = core::LitIni(QStringLiteral("Calendrier"), QStringLiteral("Position")).split(u';');
        if (position.size() == 2) Move(position.at(1).toDouble(), position.at(0).toDouble());
        const QString mode = core::LitIni(QStringLiteral("Général"), QStringLiteral("Mode première semaine")).trimmed();
        m_modeSemaine = mode == QLatin1String("1") ? 1 : (mode == QLatin1String("2") ? 2 : 3);
        m_panneau = 0;
        m_largeur = Width();
        m_hauteur = Height();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) core::FermeFenetre(*this);
    }
}

QString frmCalendrier::formatChamp(qorctl::StdSais* champ, QDate& depart) const
{
    const QString format = core::FormatChampDate(*champ).toUpper();
    if (format.contains(QLatin1String("JMA"))) {
        depart = dateDeVariant(vb::Variant(champ->Text().trimmed()));
        return QStringLiteral("dd/mm/yy");
    }
    if (format.contains(QLatin1String("MA"))) {
        depart = dateDeVariant(vb::Variant(QStringLiteral("01/") + champ->Text().trimmed()));
        return QStringLiteral("mm/yy");
    }
    if (champ->TypeChamp() == 2) {
        depart = dateDeVariant(vb::Variant(champ->Text().trimmed()));
        return QStringLiteral("dd/mm/yy");
    }
    depart = aujourdhui();
    return QStringLiteral("dd");
}

void frmCalendrier::PopupCalendrier(
    forms::Form* parent, qorctl::StdSais* du, qorctl::StdSais* au, const QDate& date1, const QDate& date2)
{
    core::SablierEcran sablier;
    m_du = du;
    m_au = au;
    QDate debut, fin;
    m_format = QStringLiteral("dd/mm/yy");
    if (du) m_format = formatChamp(du, debut);
    if (au) {
        QDate d;
        formatChamp(au, d);
        fin = d;
    }
    if (!du && !au) {
        debut = date1;
        fin = date2;
    }
    if (!SelectionCalendrier::dateAdmise(debut)) debut = {};
    if (!SelectionCalendrier::dateAdmise(fin)) fin = {};
    m_selection.ouvre(debut, fin, aujourdhui());
    ecritChamps();
    if (Loaded()) {
        Visible(true);
        dessine();
        SetFocus();
        return;
    }
    forms::Load(*this);
    dessine();
    forms::Form* appelant = parent ? parent : core::FenetrePrincipale();
    core::OuvreFenetre(appelant, *this);
}

void frmCalendrier::ecritChamps()
{
    if (m_du) m_du->Text(texteDate(m_selection.premiere(), m_format));
    if (m_au) m_au->Text(texteDate(m_selection.derniere(), m_format));
}

void frmCalendrier::synchroniseCombos()
{
    m_synchro = true;
    ChMois.ListIndex(m_selection.mois() - 1);
    ChAnnee.ListIndex(m_selection.annee() - 1930);
    m_synchro = false;
    Mois.Caption(QString::fromUtf8(NomsMois[m_selection.mois() - 1]));
    Annee.Caption(QString::number(m_selection.annee()));
}

void frmCalendrier::dessineCase(int index)
{
    forms::Surface& s = Dessin();
    const QDate jour = m_selection.jourCase(index);
    const QRect r = rectangleCase(index);
    const bool duMois = m_selection.dansLeMois(jour);
    long fond = Blanc, texte = 0;
    if (duMois && m_selection.selectionne(jour)) {
        fond = Rgb(0, 168, 168);
        texte = Blanc;
    } else if (!duMois) {
        texte = Gris;
    } else if (EstceUnJourFerieSociete(jour)) {
        texte = Rgb(192, 0, 192);
    } else if (EstceUnJourFerieLegal(jour)) {
        texte = Rgb(255, 0, 0);
    } else if (EstCeUnJourHebdo(vb::Variant(vb::depuisQDate(jour)))) {
        texte = Rgb(0, 0, 255);
    }
    s.FillRect(r, fond);
    QFont police(QStringLiteral("tahoma"));
    police.setPointSizeF(8.5);
    police.setBold(jour == aujourdhui());
    s.Font(police);
    QRect zone = r;
    s.DrawText(QString::number(jour.day()), zone, forms::DT_CENTER | forms::DT_VCENTER | forms::DT_SINGLELINE,
        texte);
    if (duMois && EstUnJourAlarme(jour)) s.FillRect(QRect(r.right() - 4, r.top() + 1, 3, 3), Rgb(255, 0, 0));
}

void frmCalendrier::dessine()
{
    forms::Surface& s = Dessin();
    s.FillRect(QRect(0, 0, DroiteGrille + 10, 180), forms::GetSysColor(15));
    s.FillRect(QRect(QPoint(30, HautGrille), QPoint(DroiteGrille, BasGrille)), Blanc);
    QFont police(QStringLiteral("tahoma"));
    police.setPointSizeF(8.5);
    s.Font(police);
    const char* jours[] = { "Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di" };
    for (int i = 0; i < 7; ++i) {
        QRect r = rectangleNomJour(i);
        s.FillRect(r, forms::GetSysColor(15));
        s.DrawText(QString::fromLatin1(jours[i]), r,
            forms::DT_CENTER | forms::DT_VCENTER | forms::DT_SINGLELINE,
            etatCalendrier().hebdo[static_cast<std::size_t>(i)] ? Rgb(0, 0, 255) : Bleu);
    }
    s.Ligne(QPoint(30, 47), QPoint(DroiteGrille, 47), Gris);
    s.Ligne(QPoint(29, HautGrille), QPoint(29, BasGrille), Gris);
    const int rangees = m_selection.rangees();
    for (int index = 0; index < rangees * 7; ++index) dessineCase(index);
    for (int rangee = 0; rangee < rangees; ++rangee) {
        QRect r = rectangleSemaine(rangee);
        s.FillRect(r, Blanc);
        const QDate lundi = m_selection.jourCase(rangee * 7);
        const QDate jour = m_selection.dansLeMois(lundi) ? lundi : QDate(m_selection.annee(), m_selection.mois(), 1);
        s.DrawText(QString::number(NumeroSemaine(jour, m_modeSemaine)), r,
            forms::DT_CENTER | forms::DT_VCENTER | forms::DT_SINGLELINE, Bleu);
    }
    // The status line: the day, or the range.
    QRect bandeau(QPoint(4, 146), QPoint(DroiteGrille, 162));
    s.FillRect(bandeau, forms::GetSysColor(15));
    QString texte;
    if (m_selection.unJour()) {
        texte = QLocale(QLocale::French, QLocale::France).toString(m_selection.debut(), QStringLiteral("dddd d MMMM yyyy"));
    } else {
        texte = QStringLiteral("du ") + m_selection.premiere().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ")
            + m_selection.derniere().toString(QStringLiteral("dd/MM/yyyy"));
    }
    s.DrawText(texte, bandeau, forms::DT_CENTER | forms::DT_VCENTER | forms::DT_SINGLELINE, 0);
    synchroniseCombos();
    s.Refresh();
}

void frmCalendrier::Form_Paint()
{
}

void frmCalendrier::apresDeplacement(bool ok)
{
    if (!ok) bip();
    dessine();
}

int frmCalendrier::caseSous(double x, double y) const
{
    for (int index = 0; index < m_selection.rangees() * 7; ++index)
        if (rectangleCase(index).adjusted(-1, 0, 0, 0).contains(QPoint(int(x), int(y)))) {
            if (!m_selection.dansLeMois(m_selection.jourCase(index))) return -1;
            return index;
        }
    return -1;
}

void frmCalendrier::Form_KeyDown(int& KeyCode, int Shift)
{
    if (m_panneau != 0) {
        core::GereTouches(*this, KeyCode, Shift);
        return;
    }
    if (m_occupe || forms::Screen::ActiveForm() != this) return;
    m_occupe = true;
    try {
        const bool maj = (Shift & forms::vbShiftMask) != 0, ctrl = (Shift & forms::vbCtrlMask) != 0;
        const int code = KeyCode;
        KeyCode = 0;
        if (code == forms::vbKeyReturn || code == forms::vbKeyEscape || code == forms::vbKeyF2) {
            ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));
        } else if (code == forms::vbKeySpace) {
            const QRect r = rectangleCase(std::max(0, m_selection.caseDe(m_selection.curseur())));
            menuJour(r.left() + 14, r.top() + r.height() / 2 + 2);
        } else if (const int qt = toucheCalendrier(code); qt != 0 && (Shift & forms::vbAltMask) == 0) {
            apresDeplacement(m_selection.touche(qt, maj, ctrl));
            ecritChamps();
        } else if (code != forms::vbKeyF10 && qt == 0) {
            KeyCode = code;
            core::GereTouches(*this, KeyCode, Shift);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) core::FermeFenetre(*this);
    }
    m_occupe = false;
}

void frmCalendrier::Form_KeyPress(int& KeyAscii)
{
    if (m_panneau == 0) KeyAscii = 0;
}

void frmCalendrier::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    if (m_panneau != 0 || m_occupe) return;
    m_occupe = true;
    m_dernierClic = QPoint(int(X), int(Y));
    try {
        if ((Shift & (forms::vbCtrlMask | forms::vbAltMask)) != 0) {
            bip();
        } else if (Button == forms::vbRightButton && X >= 4 && X < 30 && Y >= HautGrille && Y <= BasGrille) {
            menuSemaine(int(X), int(Y));
        } else if (Button == forms::vbLeftButton && Y >= 28 && Y <= 47 && X >= 30 && X < 205) {
            const int colonne = (int(X) - 30) / 25;
            bool& flag = etatCalendrier().hebdo[static_cast<std::size_t>(colonne)];
            flag = !flag;
            dessine();
        } else if (const int index = caseSous(X, Y); index >= 0) {
            const QDate jour = m_selection.jourCase(index);
            if (Button == forms::vbLeftButton) {
                m_selection.clic(jour, (Shift & forms::vbShiftMask) != 0);
                dessine();
                ecritChamps();
            } else if (Button == forms::vbRightButton) {
                if (!m_selection.selectionne(jour)) {
                    m_selection.clic(jour, false);
                    dessine();
                    ecritChamps();
                }
                menuJour(int(X), int(Y));
            }
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (MD)"))) core::FermeFenetre(*this);
    }
    m_occupe = false;
}

void frmCalendrier::Form_DblClick()
{
    if (m_apresMenu) {
        m_apresMenu = false;
        return;
    }
    if (m_panneau == 0 && caseSous(m_dernierClic.x(), m_dernierClic.y()) >= 0) ExecuteCommande(QStringLiteral("C_MENU_QUITTER"));
}

void frmCalendrier::menuJour(int x, int y)
{
    const MenuDecrit description = LitMenu(XmlMenu(QStringLiteral("ContextMenu")));
    qorcmn::QorPopupMenu menu;
    RemplitMenu(menu, description);
    const QDate c = m_selection.curseur();
    menu.Checked(QStringLiteral("C_MENU_JFERIEL"), EstceUnJourFerieLegal(c));
    menu.Checked(QStringLiteral("C_MENU_JFERIES"), EstceUnJourFerieSociete(c));
    menu.Enabled(QStringLiteral("C_MENU_JFERIES"), !EstUnFerieFixe(c));
    m_apresMenu = true;
    const QPoint p = widget() ? widget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    const QString cle = menu.Execute(p.x(), p.y(), widget());
    if (!cle.isEmpty()) ExecuteCommande(cle);
}

void frmCalendrier::menuSemaine(int x, int y)
{
    const MenuDecrit description = LitMenu(XmlMenu(QStringLiteral("SemContextMenu")));
    qorcmn::QorPopupMenu menu;
    RemplitMenu(menu, description);
    const char* cles[] = { "SEM_FIRSTJAN", "SEM_FIRST4D", "SEM_FULLWEEK" };
    menu.Checked(QString::fromLatin1(cles[m_modeSemaine - 1]), true);
    m_apresMenu = true;
    const QPoint p = widget() ? widget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    const QString cle = menu.Execute(p.x(), p.y(), widget());
    if (const ElementMenu* e = description.element(cle); e && e->code > 0) ChangeModeSemaine(e->code);
}

void frmCalendrier::ChangeModeSemaine(int mode)
{
    m_modeSemaine = std::clamp(mode, 1, 3);
    core::EcritIni(QStringLiteral("Général"), QStringLiteral("Mode première semaine"), vb::Variant(m_modeSemaine));
    if (Loaded()) dessine();
}

void frmCalendrier::ExecuteCommande(const QString& commande)
{
    try {
        const QDate c = m_selection.curseur();
        if (commande == QLatin1String("C_MENU_DATEJOUR")) {
            if (c != aujourdhui() || !m_selection.unJour()) {
                m_selection.dateDuJour(aujourdhui());
                ecritChamps();
            }
        } else if (commande == QLatin1String("C_MENU_JFERIEL")) {
            if (m_selection.unJour()) BasculeFerieLegal(c);
        } else if (commande == QLatin1String("C_MENU_JFERIES")) {
            if (m_selection.unJour()) BasculeFerieSociete(c);
        } else if (commande == QLatin1String("C_MENU_INFO")) {
            const QDate debut = m_selection.debut(), fin = m_selection.fin();
            core::MsgBoite(InformationsPeriode(debut, fin), QStringLiteral("Informations"));
            m_selection.selection(debut, fin);
        } else if (commande == QLatin1String("C_MENU_ALARME")) {
            ouvrePanneau(2);
        } else if (commande == QLatin1String("C_MENU_COPIER")) {
            ouvrePanneau(1);
        } else if (commande == QLatin1String("C_MENU_QUITTER")) {
            quitte();
            return;
        }
        if (Loaded()) dessine();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (MC)"))) forms::Unload(*this);
    }
}

void frmCalendrier::ouvrePanneau(int mode)
{
    if (mode == 1) {
        const QStringList societes = SocietesExport();
        if (societes.isEmpty()) {
            core::MsgBoite(QStringLiteral("!# Vous ne pouvez pas copier le calendrier") + QStringLiteral("@ sur une autre société.")
                    + QStringLiteral("@ aucune autre société n'a été créée.   "),
                QStringLiteral("Copie"));
            return;
        }
        LstSoc.Clear();
        // The code in its first 8 characters, then the name.
        for (const QString& s : societes) LstSoc.AddItem(s.section(u'\t', 0, 0).leftJustified(8) + u' ' + s.section(u'\t', 1));
        LstSoc.Selected(0, true);
        LstSoc.ListIndex(0);
        Caption(QStringLiteral("Export de société"));
    } else {
        LstMemo.Text(LitAlarme(m_selection.curseur()));
        Caption(QStringLiteral("Alarme du ") + m_selection.curseur().toString(QStringLiteral("dd/MM/yyyy")));
    }
    m_panneau = mode;
    Move(Left(), Top(), m_largeur * 2, m_hauteur * 1.5);
    const double l = ScaleWidth(), h = ScaleHeight();
    LstPanel.Move(0, 0, l, h);
    Bouton(0).Move(2, h - 28 - 4, 90, 28);
    Bouton(1).Move(94, h - 28 - 4, 90, 28);
    Bouton(0).Visible(true);
    Bouton(1).Visible(true);
    LstPanel.Visible(true);
    LstSoc.Move(8, 8, l - 16, h - 48);
    LstMemo.Move(8, 8, l - 16, h - 48);
    LstSoc.Visible(mode == 1);
    LstMemo.Visible(mode == 2);
    if (mode == 1) LstSoc.SetFocus();
    else LstMemo.SetFocus();
}

void frmCalendrier::fermePanneau()
{
    Move(Left(), Top(), m_largeur, m_hauteur);
    Caption(QStringLiteral("Calendrier"));
    LstPanel.Visible(false);
    LstSoc.Visible(false);
    LstMemo.Visible(false);
    Bouton(0).Visible(false);
    Bouton(1).Visible(false);
    m_panneau = 0;
    dessine();
}

void frmCalendrier::Bouton_Click(int Index)
{
    try {
        if (Index == 1 && m_panneau == 2) {
            SauveAlarme(m_selection.curseur(), LstMemo.Text());
        } else if (Index == 1 && m_panneau == 1) {
            const int reponse = core::MsgBoite(QStringLiteral("!#La configuration de votre calendrier@(Jours fériés, jours "
                                                              "chômés)@va être exportée vers les sociétés@que vous avez "
                                                              "sélectionnées.@@Confirmez-vous cette opération ?"),
                QStringLiteral("Attention"), QStringLiteral("+&Confirmer;-&Annuler"));
            if (reponse != 1) return;
            QStringList codes;
            for (int i = 0; i < LstSoc.ListCount(); ++i)
                if (LstSoc.Selected(i)) codes << LstSoc.List(i).left(8).trimmed();
            ExporteCalendrier(codes);
        }
        fermePanneau();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmCalendrier::quitte()
{
    m_selection.selection(m_selection.premiere(), m_selection.derniere());
    forms::Unload(*this);
}

void frmCalendrier::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
}

void frmCalendrier::Form_Unload(int& Cancel)
{
    (void)Cancel;
    try {
        if (!etatCalendrier().base.isNothing()) SauveJoursHebdo();
        if (m_panneau != 0) Move(Left(), Top(), m_largeur, m_hauteur);
        core::EcritIni(QStringLiteral("Calendrier"), QStringLiteral("Position"),
            vb::Variant(QString::number(Top()) + u';' + QString::number(Left())));
    } catch (const vb::Erreur&) {
    }
    m_panneau = 0;
    m_du = nullptr;
    m_au = nullptr;
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------- registration

void OuvreCalendrierParNom(const QVariantList& arguments)
{
    // {window, field, index}: F4 on a date field of that window; nothing: the icon bar.
    {
        forms::Form* fenetre = arguments.size() > 0 ? fenetreParNom(arguments.at(0).toString()) : nullptr;
        qorctl::StdSais* champ = nullptr;
        if (fenetre && arguments.size() > 1) {
            const int index = arguments.size() > 2 ? arguments.at(2).toInt() : -1;
            champ = dynamic_cast<qorctl::StdSais*>(fenetre->controle(arguments.at(1).toString(), index));
        }
        forms::Instance<frmCalendrier>().PopupCalendrier(fenetre, champ, nullptr);
    }
}

} // namespace dialogs
