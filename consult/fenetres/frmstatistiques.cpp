/*
 * Builds the criteria windows for the account, margin and last-operation statistics, and turns
 * what is typed there into SQL and into answers for the print script. They share a frame that lays
 * out the bottom rows and can remove a row. Construit creates every row a window may need, and
 * Form_Load then sets titles, lists and visible rows from the kind of edition. When a query is
 * built, totals, comparison periods or a condition are kept in members, and the script's verbs and
 * numbered rubrics read them back afterwards. The query must therefore be built before those
 * answers are asked for.
 */
#include "consult/fenetres/frmstatistiques.h"

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/script.h"
#include "session/commandes.h"
#include "statements/fenetres/placement.h"

namespace consult {

namespace {

    constexpr int kSansDate = 10; // the edition date of a window that prints none, hidden
    const QString MessageRecap = QStringLiteral("!#Sélectionnez au moins un état récapitulatif.");
    const QString MessageMoisN
        = QStringLiteral("!#Les dates de sélection doivent être comprises@ dans l'intervalle des exercices N et N+1. ");

    // Blank text and text that is not a date both come back as an empty Variant, so callers test
    // isEmpty once and need no error handling.
    vb::Variant dateValide(const qorctl::StdSais& s)
    {
        const QString t = s.Text().trimmed();
        if (t.isEmpty()) return {};
        const vb::Variant d = core::DateSiecle(vb::Variant(t));
        return vb::IsDate(d) ? d : vb::Variant();
    }

    // The field holds only a month and a year, so a day is put in front: 03/24 is read as
    // 01/03/24. Blank or unreadable text gives an empty Variant.
    vb::Variant premierDuMois(const qorctl::StdSais& s)
    {
        const QString t = s.Text().trimmed();
        if (t.isEmpty()) return {};
        const vb::Variant d = core::DateSiecle(vb::Variant(QStringLiteral("01/") + t));
        return vb::IsDate(d) ? d : vb::Variant();
    }

    // A choice field, whose text is the letter marked by & in its format: with
    // C&ompte;&Libellé;&C.A.; the text O stands for Compte, because C is taken by C.A.
    qorctl::StdSais& choix(forms::ControlArray<qorctl::StdSais>& saisie, int index, const QString& format, const QString& texte,
        double haut, double largeur = 2700)
    {
        qorctl::StdSais& s = saisie.cree(index);
        s.TypeChamp(3);
        s.Format(format);
        s.Text(texte);
        s.Move(statements::placement::Champ, haut, largeur, 315);
        return s;
    }

    // Empty and null count as 0, and decimals are cut off rather than rounded, so 2.9 gives 2.
    int entier(const vb::Variant& v)
    {
        return v.isEmpty() || v.isNull() ? 0 : static_cast<int>(core::ValNum(v));
    }

    // The family and the balance of each row of a family statistic.
    QList<CumulFamille> lignesFamille(const QString& sql)
    {
        QList<CumulFamille> lignes;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // A null family becomes an empty name instead of failing in CStr, so the balance of
            // accounts without a family is still counted.
            const vb::Variant f = rs(QStringLiteral("Famille")).Value();
            const QString famille = f.isNull() || f.isEmpty() ? QString() : vb::CStr(f);
            lignes.append({ famille, core::ValNum(rs(QStringLiteral("Solde")).Value()) });
        }
        rs.Close();
        return lignes;
    }

} // namespace

// ---------------------------------------------------------------- the frame

FenetreStatistiques::FenetreStatistiques(const QString& nom)
    : FenetreCriteresEdition(nom)
{
}

// A negative date index means the edition prints no date. The frame still gets a date field, at
// index 10, and ArrangeBas takes its row away later. Each block returns the height where the next
// one starts, so the order of the calls is the order on screen.
void FenetreStatistiques::ConstruitBas(double haut, int date, int sortie, const QString& sauver, const QString& restaurer)
{
    const double etats = ConstruitEtats(haut);
    m_sansDate = date < 0;
    const double bas = ConstruitEdition(etats + 120, m_sansDate ? kSansDate : date, sortie);
    ConstruitBoutons(bas, QString(), sauver, restaurer);
    // No filter here.
    Bouton(BoutonFiltre).Visible(false);
    Bouton(BoutonFiltre).Enabled(false);
}

// Takes one row out and closes the gap. The controls stay in their arrays, hidden, so code that
// reads their text keeps working. Each call measures the current positions, which lets several
// rows be removed one after the other.
void FenetreStatistiques::MasqueLigne(forms::Control& libelleLigne, forms::Control& champLigne)
{
    const double haut = champLigne.Top();
    // Disabled as well as hidden, so that the row can neither take the focus nor react to its
    // shortcut.
    for (forms::Control* x : { &libelleLigne, &champLigne }) {
        x->Visible(false);
        x->Enabled(false);
    }
    // The margin of 60 separates the removed row from those below it: with the field at 1000, a
    // control at 1040 belongs to the same row and stays, while one at 1400 moves up by one row
    // height. The window then loses the same height.
    for (forms::Control* x : Controls())
        if (x->Top() > haut + 60) x->Top(x->Top() - statements::placement::Ligne);
    Height(Height() - statements::placement::Ligne);
}

// Each Form_Load here calls this after ChargeCadre, so the simulation box ends at 0 whatever the
// frame put in it. The date row goes only when ConstruitBas was given no date index.
void FenetreStatistiques::ArrangeBas()
{
    // Simulated vouchers never print in the statistics.
    Coche(2).Valeur(0);
    Coche(2).Enabled(false);
    Coche(2).Visible(false);
    Texte1(2).Visible(false);
    if (m_sansDate) MasqueLigne(Texte1(10), Saisie(kSansDate));
}

// ---------------------------------------------------------------- frmStatCmpt

frmStatCmpt::frmStatCmpt()
    : FenetreStatistiques(QStringLiteral("frmStatCmpt"))
{
}

// Lays out the rows of all the kinds, family rows included; y runs down the window and each row
// adds its height. Form_Load removes the rows that the kind does not use, so a new row belongs
// here and its removal there.
void frmStatCmpt::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Statistiques"));
    Move(0, 0, 7600, 8400);
    double y = statements::placement::periode(*this, 0, 1, QStringLiteral("D JMA RCH "), 420);
    statements::placement::libelle(
        Texte.cree(9), QStringLiteral("Type Compte :"), statements::placement::Libelle, y);
    // Kind 0 is only a starting format: Form_Load replaces it with the choices of the real
    // TypeEdition.
    choix(Saisie, 9, ChoixTypeCompte(0), QStringLiteral("C"), y);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(7), QStringLiteral("Familles:"), statements::placement::Libelle, y);
    statements::placement::champ(Saisie, 7, QStringLiteral("A255 @FILTRE RCH Sel=-1"),
        statements::placement::Champ, y, 5280, editions::Tout);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(8), QStringLiteral("Niveau Famille:"), statements::placement::Libelle, y);
    statements::placement::champ(
        Saisie, 8, QStringLiteral("N1.0 AFF=0: Plg=0->"), statements::placement::Champ, y, 600);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(4), QStringLiteral("Classement:"), statements::placement::Libelle, y);
    choix(Saisie, 4, QStringLiteral("C&ompte;&Libellé;&C.A.;"), QStringLiteral("O"), y);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(3), QStringLiteral("Comptes :"), statements::placement::Libelle, y);
    statements::placement::champ(Saisie, 3, QStringLiteral("A255 @FILTRE RCH Sel=-1"),
        statements::placement::Champ, y, 5280, editions::Tout);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(5), QStringLiteral("Montant minimum:"), statements::placement::Libelle, y);
    statements::placement::champ(
        Saisie, 5, QStringLiteral("N10.0 AFF=0: Plg=0->"), statements::placement::Champ, y, 1500);
    y += statements::placement::Ligne + 120;
    ConstruitBas(y, -1, 6, QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
    qorctl::StdBout& b = Bouton.cree(BoutonPreferences);
    b.Caption(QStringLiteral("&Préférences"));
    b.ToolTipText(QStringLiteral("Préférences"));
    // Placed from the validation button, so it has to come after ConstruitBas, which creates that
    // button.
    b.Move(Bouton(BoutonValider).Left() + Bouton(BoutonValider).Width() + 120, Bouton(BoutonValider).Top(), 1380, 420);
}

void frmStatCmpt::Form_Load()
{
    try {
        Caption(TitreStat(TypeEdition));
        HelpContextID(AideStat(TypeEdition));
        Saisie(9).Format(ChoixTypeCompte(TypeEdition));
        InitPreferences();
        DeclarePeriode(QStringLiteral("JMA"), 0, 1, 2);
        DeclareSelection(3, QStringLiteral("LPC"), QStringLiteral("F4 : Sélection Filtre Comptes"));
        DeclareSelection(7, QStringLiteral("LFAMCLI"), QStringLiteral("F4 : Sélection Filtre Familles"));
        ChargeCadre(QString());
        ArrangeBas();
        // The per-account kinds: the family rows go.
        if (!EstStatFamille(TypeEdition)) {
            // Only the display changes: Criteres still reads fields 7 and 8 for the per-account
            // kinds.
            MasqueLigne(Texte(8), Saisie(8));
            MasqueLigne(Texte(7), Saisie(7));
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// Keeps the preferences in members so that they are read again only on loading and around the
// preferences window. The second one is true for O in either case, with or without spaces; an
// empty or other value is false.
void frmStatCmpt::InitPreferences()
{
    m_prefJournaux = company::GetPref(QStringLiteral("STGEN01"));
    m_prefComp1 = company::GetPref(QStringLiteral("STCOMP01")).trimmed().toUpper() == QLatin1String("O");
}

// Runs at each search because the account type may have changed since the last one. The selection
// is declared again with the list or filter of the current type. If the letter matches no class,
// or the class has no family list, the earlier declaration stays in force. False is returned
// because the search itself has not been handled here.
bool frmStatCmpt::RechercheFenetre(int Index)
{
    // The accounts list is restricted to the class chosen now.
    const std::optional<ClasseComptes> k = ClasseDeLettre(Saisie(9).Text());
    if (Index == 3 && k)
        DeclareSelection(3, QStringLiteral("LPC"), QStringLiteral("F4 : Sélection Filtre Comptes"),
            QStringLiteral("PlanCp.Compte LIKE '") + k->motif + u'\'');
    if (Index == 7 && k && !k->listeFamille.isEmpty())
        DeclareSelection(7, k->listeFamille, QStringLiteral("F4 : Sélection Filtre Familles"));
    return false;
}

void frmStatCmpt::BoutonFenetre(int Index)
{
    if (Index != BoutonPreferences) return;
    auto& preferences = forms::Nouvelle<company::FrmPreference>();
    // The preferences are reloaded by the callback given to the window and once more after the
    // wait, so the members are up to date however the window was left.
    preferences.Affiche(this, SectionsPreferencesStat(TypeEdition), [this] { InitPreferences(); });
    core::AttendFermeture(preferences);
    InitPreferences();
}

// Takes a fresh snapshot of the fields at each call, so the query and the CUMUL verb go through
// the same reading rules. Dates that are missing or unreadable stay empty. STGEN02 is read
// directly here, whereas the STGEN01 value comes from the member filled by InitPreferences.
CriteresStat frmStatCmpt::Criteres() const
{
    CriteresStat c;
    c.typeEdition = TypeEdition;
    c.typeCompte = Saisie(9).Text().trimmed();
    c.debut = dateValide(Saisie(0));
    c.fin = dateValide(Saisie(1));
    // Dates the wrong way round count in order.
    if (!c.debut.isEmpty() && !c.fin.isEmpty() && vb::CDate(c.fin) < vb::CDate(c.debut)) std::swap(c.debut, c.fin);
    c.comptes = Saisie(3).Text();
    c.familles = Saisie(7).Text();
    c.niveauFamille = entier(vb::Variant(Saisie(8).Text()));
    c.montantMinimum = Saisie(5).Text();
    c.classement = Saisie(4).Text().trimmed().toUpper();
    // Etats may return no value; all three flags are then false.
    const std::optional<statements::EtatsEcritures> e = Etats();
    c.validees = e && e->validees;
    c.brouillard = e && e->brouillard;
    c.simulation = e && e->simulation;
    c.prefJournaux = m_prefJournaux;
    c.prefTypeD = company::GetPref(QStringLiteral("STGEN02"));
    return c;
}

// Chooses among three ways of building the query and leaves behind what the script will ask for.
// The family statistic also runs its query at once to prepare the totals by family; the
// comparative kinds keep their two periods; the others only return SQL.
QString frmStatCmpt::CreeRequete()
{
    const CriteresStat c = Criteres();
    const vb::Variant d0 = core::dossier().DateDebutExercices;
    // Emptied first, so that the periods of an earlier comparison are not printed with an edition
    // that has none.
    m_comp1 = m_comp2 = {};
    // Without a value the grouping is by account; the same optional serves both the plain and the
    // comparative family kinds.
    const std::optional<QString> famille
        = EstStatFamille(TypeEdition) ? std::optional<QString>(ExpressionFamille) : std::nullopt;
    if (TypeEdition == StatFamille) {
        const QString sql = RequeteStat(c, d0, famille);
        m_cumuls = CumulsParFamille(lignesFamille(sql));
        return sql;
    }
    if (TypeEdition != StatComparative && TypeEdition != StatComparativeFamille) return RequeteStat(c, d0);
    // The callback lets the builder find out whether a query returns no rows, which keeps the
    // database access in the window.
    const Comparaison r = RequeteComparative(
        c, d0, m_prefComp1, [this](const QString& sql) { return RequeteVide(sql); }, famille);
    m_comp1 = r.comp1;
    m_comp2 = r.comp2;
    return r.sql;
}

// Answers CUMUL only; other verbs get an empty Variant. For the family statistic it looks the
// family up in the totals that CreeRequete prepared, so that method must have run. For the other
// kinds it runs the query again and adds up the balances.
vb::Variant frmStatCmpt::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    if (verbe != QLatin1String("CUMUL")) return {};
    // The script names the family after the verb.
    if (TypeEdition == StatFamille)
        return CumulDeFamille(m_cumuls, args.isEmpty() ? vb::Variant() : args.at(0));
    // The total of the balances of the statistic on the user's period.
    dao::Recordset rs
        = core::base().DbDossier.OpenRecordset(RequeteStat(Criteres(), core::dossier().DateDebutExercices), dao::dbOpenSnapshot);
    double total = 0;
    for (; !rs.Eof(); rs.MoveNext()) total += core::ValNum(rs(QStringLiteral("Solde")).Value());
    rs.Close();
    // Rounded once, after the sum: with two decimals, two balances of 0.004 give 0.01, whereas
    // rounding each one first would give 0.
    return vb::Variant(core::Arrondi(total, core::dossier().NbDecimalesDossier));
}

// The first argument is the rubric number; no argument or an unknown number gives an empty string.
// Rubrics 7 to 10 are the comparison periods left by CreeRequete, so they are blank for editions
// without a comparison.
vb::Variant frmStatCmpt::ValeurRubrique(QList<vb::Variant>& args)
{
    const auto date = [](const vb::Variant& d) { return d.isEmpty() ? vb::Variant(QString()) : d; };
    // A serial of 0 marks a period that was not set; printed as it is, it would show up as a real
    // date.
    const auto comp = [](const vb::DateVB& d) { return d.serie == 0 ? vb::Variant(QString()) : vb::Variant(d); };
    switch (args.isEmpty() ? 0 : entier(args.at(0))) {
    case 2:
        return date(dateValide(Saisie(0)));
    case 3:
        return date(dateValide(Saisie(1)));
    case 6:
        return vb::Variant(Saisie(3).Text());
    case 11:
        return vb::Variant(Saisie(7).Text());
    case 7:
        return comp(m_comp1.first);
    case 8:
        return comp(m_comp1.second);
    case 9:
        return comp(m_comp2.first);
    case 10:
        return comp(m_comp2.second);
    default:
        return vb::Variant(QString());
    }
}

// ---------------------------------------------------------------- frmStatMarge

frmStatMarge::frmStatMarge()
    : FenetreStatistiques(QStringLiteral("frmStatMarge"))
{
    Recap.lie(&forms::CheckBox::Click, [this](int Index) { Recap_Click(Index); });
}

void frmStatMarge::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Statistiques des marges"));
    Move(0, 0, 7600, 7600);
    double y = statements::placement::periode(*this, 0, 1, QStringLiteral("D MA RCH Obl=N"), 420);
    Saisie(2).Text(QStringLiteral("Exercices N et N+1 "));
    statements::placement::libelle(
        Texte.cree(4), QStringLiteral("Récapitulatif:"), statements::placement::Libelle, y);
    // The boxes are numbered from 1 so that the index is the level itself, as Niveau returns it.
    // They stand 540 apart: box 1 at Champ, box 9 at Champ + 4320.
    for (int i = 1; i <= 9; ++i) {
        qorctl::StdCoche& c = Recap.cree(i);
        c.Caption(QString::number(i));
        c.Move(statements::placement::Champ + (i - 1) * 540, y, 500, 255);
        c.Valeur(0);
    }
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(5), QStringLiteral("Variation de stock"), statements::placement::Libelle, y);
    statements::placement::champ(
        Saisie, 5, QStringLiteral("N9.2 AFF=0:"), statements::placement::Champ, y, 1500);
    y += statements::placement::Ligne + 120;
    // Field 6 is a real edition date here, so its row stays and FROMQORIMPR can read it.
    ConstruitBas(y, 6, 3, QStringLiteral("&Sauvegarde;F7"), QStringLiteral("&Restauration;F8"));
    Texte1(10).Caption(QStringLiteral("Date d'édition:"));
}

void frmStatMarge::Form_Load()
{
    try {
        HelpContextID(6218);
        DeclarePeriode(QStringLiteral("MA"), 0, 1, 2);
        ChargeCadre(QStringLiteral("Ecritures"));
        ArrangeBas();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// Ticking 5 while 3 is ticked clears 3. Unticking a box returns at once, so it is possible to have
// no level at all, which ValideFenetre checks. The flag ignores the clicks that come from clearing
// the other boxes.
void frmStatMarge::Recap_Click(int Index)
{
    if (m_recapEnCours || Recap(Index).Valeur() != 1) return;
    // One level at a time.
    m_recapEnCours = true;
    for (int i = 1; i <= 9; ++i)
        if (i != Index) Recap(i).Valeur(0);
    m_recapEnCours = false;
}

// Returns the ticked level from 1 to 9, or 0 when none is ticked.
int frmStatMarge::Niveau() const
{
    for (int i = 1; i <= 9; ++i)
        if (Recap(i).Valeur() == 1) return i;
    return 0;
}

// Only the first month is checked, when its field loses the focus. A month before the start of
// year N is replaced by the text the field had on entry, and then the message is shown.
void frmStatMarge::SaisieQuittee(int Index)
{
    if (Index != 0 || !MoisAvantExercice(Saisie(0).Text(), core::dossier().DateDebutN)) return;
    qorctl::StdSais& s = Saisie(0);
    s.Text(s.ValeurGotFocus());
    QString message = MessageMoisN;
    core::MsgErreurSaisie(s, message);
}

void frmStatMarge::ValideFenetre()
{
    // The level first, then the states and the parameter set.
    if (Niveau() == 0) {
        // The message is also stored in the member, so the reason for the refusal can be read
        // after the box has closed.
        MessageValidation = MessageRecap;
        core::MsgBoite(MessageRecap, statements::TitreValidation, QStringLiteral("Ok"), HelpContextID());
        // A window that is not shown cannot take the focus.
        if (Visible()) core::DonneFocus(Recap(1));
        return;
    }
    Valide();
}

// Keeps the condition in a member because the main query and the PROD, CHAR and AUT answers must
// all select the same entries. A change in the fields has no effect on those answers until this
// runs again.
void frmStatMarge::prepareSelection()
{
    const std::optional<statements::EtatsEcritures> e = Etats();
    m_condition = ConditionMarges(Saisie(0).Text(), Saisie(1).Text(), e && e->validees, e && e->brouillard, e && e->simulation);
}

QString frmStatMarge::CreeRequete()
{
    prepareSelection();
    return RequeteMarges(m_condition, Niveau());
}

// At the start of a copy it sets the script's edition date, blank if none is valid, and rebuilds
// the condition, so later requests find it ready. Code 8 returns that condition for the three
// known words, compared without regard to case or outer spaces, and an empty Variant for other
// words. Remaining codes go to the base class.
vb::Variant frmStatMarge::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    if (code == print::ExemplaireDebute) {
        const vb::Variant d = dateValide(Saisie(6));
        print::script::DefinitVariableScript(QStringLiteral("Date Edition"), vb::Variant(d.isEmpty() ? QString() : vb::Format(d, QStringLiteral("dd/mm/yy"))));
        prepareSelection();
        return {};
    }
    if (code == 8) {
        const QString quoi = args.isEmpty() ? QString() : vb::CStr(args.at(0)).trimmed().toUpper();
        if (quoi == u"PROD" || quoi == u"CHAR" || quoi == u"AUT") return vb::Variant(m_condition);
        return {};
    }
    return FenetreStatistiques::FROMQORIMPR(code, args);
}

vb::Variant frmStatMarge::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    if (verbe == QLatin1String("NIVEAU")) return vb::Variant(Niveau());
    // With two or more arguments the second one is the root; a single argument is the root itself,
    // and none gives an empty text.
    if (verbe == QLatin1String("SETLIBELRACINE"))
        return vb::Variant(LibelleRacine(args.size() > 1 ? vb::CStr(args.at(1)) : args.isEmpty() ? QString() : vb::CStr(args.at(0))));
    if (verbe == QLatin1String("PROD") || verbe == QLatin1String("CHAR") || verbe == QLatin1String("AUT")) return vb::Variant(m_condition);
    return {};
}

vb::Variant frmStatMarge::ValeurRubrique(QList<vb::Variant>& args)
{
    switch (args.isEmpty() ? 0 : entier(args.at(0))) {
    case 1:
        return vb::Variant(Saisie(2).Text());
    case 2:
    case 3: {
        // Rubric 2 reads field 0 and rubric 3 reads field 1. The month goes through a full date
        // and back, so 03/24 becomes 01/03/24 and prints as 03/24, while an unreadable month
        // prints blank.
        const vb::Variant d = premierDuMois(Saisie(entier(args.at(0)) == 2 ? 0 : 1));
        return vb::Variant(d.isEmpty() ? QString() : vb::Format(d, QStringLiteral("mm/yy")));
    }
    case 25:
        return vb::Variant(core::ValDecimale(vb::Variant(Saisie(5).Text())));
    default:
        return vb::Variant(QString());
    }
}

// ---------------------------------------------------------------- frmStatDernOpe

frmStatDernOpe::frmStatDernOpe()
    : FenetreStatistiques(QStringLiteral("frmStatDernOpe"))
{
}

// Errors with these two suffixes are reported under a fixed label instead of the one the base
// class builds.
QString frmStatDernOpe::ContexteErreur(const QString& suffixe) const
{
    if (suffixe == QLatin1String(" (BC)") || suffixe == QLatin1String(" (SLF)"))
        return QStringLiteral("Stat OP FAM") + suffixe;
    return FenetreStatistiques::ContexteErreur(suffixe);
}

// Kind 0 is the edition by account and kind 1 the one by family; any other kind has no code.
QString frmStatDernOpe::CodeEdition() const
{
    return TypeEdition == 0 ? QStringLiteral("STATOPE") : TypeEdition == 1 ? QStringLiteral("STATOPEF") : QString();
}

void frmStatDernOpe::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Dernières opérations par familles"));
    Move(0, 0, 7600, 7200);
    StdLabel3.Caption(QStringLiteral("Critères principaux"));
    StdLabel3.FontBold(true);
    StdLabel3.Move(120, 120, 3000, 255);
    double y = 420;
    statements::placement::libelle(
        Texte.cree(9), QStringLiteral("Type Compte :"), statements::placement::Libelle, y);
    choix(Saisie, 9, QStringLiteral("&Clients;&Fournisseurs;"), QStringLiteral("C"), y);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(2), QStringLiteral("Classement:"), statements::placement::Libelle, y);
    choix(Saisie, 2, QStringLiteral("&Compte;&Libellé;&Date;"), QStringLiteral("C"), y);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(1), QStringLiteral("Date dernière opé:"), statements::placement::Libelle, y);
    statements::placement::champ(
        Saisie, 1, QStringLiteral("D JMA RCH "), statements::placement::Champ, y, 1200);
    y += statements::placement::Ligne;
    statements::placement::libelle(
        Texte.cree(0), QStringLiteral("Comptes :"), statements::placement::Libelle, y);
    // Field 0 serves both kinds: it holds accounts here, and Form_Load relabels it and gives it
    // the family list for kind 1.
    statements::placement::champ(Saisie, 0, QStringLiteral("A255 @FILTRE RCH Sel=-1"),
        statements::placement::Champ, y, 5280, editions::Tout);
    y += statements::placement::Ligne + 120;
    ConstruitBas(y, -1, 3, QStringLiteral("&Sauvegarde;F7"), QStringLiteral("&Restauration;F8"));
}

void frmStatDernOpe::Form_Load()
{
    try {
        const bool famille = TypeEdition == 1;
        if (TypeEdition == 0) {
            Caption(QStringLiteral("Statistiques des dernières opérations"));
            HelpContextID(121);
        } else if (famille) {
            Caption(QStringLiteral("Statistiques des dernières opérations par famille"));
            HelpContextID(122);
            Texte(0).Caption(QStringLiteral("Familles:"));
        }
        DeclareSelection(0, famille ? QStringLiteral("LFAMCLI") : QStringLiteral("LPC"),
            famille ? QStringLiteral("F4 : Sélection Filtre Familles") : QStringLiteral("F4 : Sélection Filtre Comptes"));
        ChargeCadre(QString());
        ArrangeBas();
        // The account type only serves to choose the family list, so the per-account edition drops
        // that row.
        if (!famille) MasqueLigne(Texte(9), Saisie(9));
        // Set after ChargeCadre, so the window opens on today's date whatever the frame loaded.
        Saisie(1).Text(vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// True means the search ends here: the calendar has been opened for field 1, or the type is
// neither C nor F and there is no family list to offer. Otherwise the list for customers or
// suppliers is declared to match the current letter, and false lets the search go on.
bool frmStatDernOpe::RechercheFenetre(int Index)
{
    if (Index == 1) {
        session::PopupCalendrier(Name(), Saisie(1).Name(), 1);
        return true;
    }
    if (Index == 0 && TypeEdition == 1) {
        const QString type = Saisie(9).Text().trimmed().toUpper();
        if (type != u"C" && type != u"F") return true;
        DeclareSelection(0, type == u"C" ? QStringLiteral("LFAMCLI") : QStringLiteral("LFAMFOU"), QStringLiteral("F4 : Sélection Filtre Familles"));
    }
    return false;
}

void frmStatDernOpe::ValideFenetre()
{
    // Moved first so that any other field being typed in has lost the focus before Valide starts.
    core::DonneFocus(Saisie(0));
    Valide();
}

CriteresDernOpe frmStatDernOpe::Criteres() const
{
    CriteresDernOpe c;
    c.avant = dateValide(Saisie(1));
    // A blank or unreadable date falls back to today, so the query always has a limit.
    if (c.avant.isEmpty()) c.avant = vb::Variant(vb::Date());
    c.comptes = Saisie(0).Text();
    c.classement = Saisie(2).Text().trimmed();
    const std::optional<statements::EtatsEcritures> e = Etats();
    c.validees = e && e->validees;
    c.brouillard = e && e->brouillard;
    c.simulation = e && e->simulation;
    return c;
}

QString frmStatDernOpe::CreeRequete()
{
    return RequeteDernOpe(Criteres());
}

vb::Variant frmStatDernOpe::Verbe(const QString& verbe, QList<vb::Variant>&)
{
    // Both verbs get the same family query, built at the moment of the call; their arguments are
    // not used.
    if (verbe == QLatin1String("INITSQLFAMILLE") || verbe == QLatin1String("MYSQLFAMILLE")) return vb::Variant(CreeRequeteFam());
    return {};
}

vb::Variant frmStatDernOpe::ValeurRubrique(QList<vb::Variant>& args)
{
    if (!args.isEmpty() && entier(args.at(0)) == 10) return dateValide(Saisie(1));
    return vb::Variant(QString());
}

// ---------------------------------------------------------------- openings

void enregistreFenetresStatistiques()
{
    // The first argument is the kind of edition. With no argument, or one that does not convert to
    // a number, it is 0.
    session::EnregistreOuvreur(QStringLiteral("frmStatCmpt"), [](const QVariantList& arguments) {
        statements::OuvreCriteres<frmStatCmpt>(arguments.isEmpty() ? 0 : arguments.first().toInt());
    });
    session::EnregistreOuvreur(QStringLiteral("frmStatDernOpe"), [](const QVariantList& arguments) {
        statements::OuvreCriteres<frmStatDernOpe>(arguments.isEmpty() ? 0 : arguments.first().toInt());
    });
    // One margins window at a time.
    session::EnregistreOuvreur(QStringLiteral("frmStatMarge"), [](const QVariantList&) {
        // The single instance is reused: if it is already loaded it is shown again with what was
        // typed in it. Otherwise it is loaded, and it joins the window chain only if Form_Load did
        // not unload it.
        frmStatMarge& f = forms::Instance<frmStatMarge>();
        if (f.Loaded()) {
            f.Show();
            return;
        }
        forms::Load(f);
        if (!f.Loaded()) return;
        core::CentreFenetre(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace consult
