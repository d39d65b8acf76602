/*
 * Edits named import layouts kept as rows of SysImport: header fields, and two grids giving each
 * heading its position in the entries or accounts file. Leaving the name field or choosing from
 * the list calls ChargeParametrage, which fills the grids through remplitGrilles. ValideImport
 * writes them back by the same line order, so the two must change together. m_modifie decides
 * whether unsaved changes are saved or asked about, and m_affichage mutes the field handlers while
 * code fills the fields. The workstation option is held while the window is open and released in
 * Form_Unload.
 */
#include "exchange/fenetres/frmparamimport.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/tableaux.h"
#include "core/valeurs.h"
#include "exchange/delimite.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace exchange {

// The grid name routes each grid callback to its lines, its editor and its file field. Grille()
// takes a name other than PLAN as the entries grid.
const QString FrmParamImport::GrilleEcriture = QStringLiteral("ECRITURE");
const QString FrmParamImport::GrillePlan = QStringLiteral("PLAN");
// These identifiers must match the names in the list given to ListeColOrigine, or
// DescriptionColonne returns false for the column.
const QString FrmParamImport::ColonneCode = QStringLiteral("CODE");
const QString FrmParamImport::ColonneVal = QStringLiteral("VAL");

namespace {

    const QString kLegende = QStringLiteral("Paramétrage Import de brouillard");
    const QString kTable = QStringLiteral("SysImport");
    const QString kIndex = QStringLiteral("Nom");
    constexpr int kSupprimer = 2, kImporter = 3;
    // Places in SysImport: the entries positions, the accounts positions.
    constexpr int kPremiereEcr = 1, kDerniereEcr = 11, kPremierePlan = 12, kDernierePlan = 24;
    // The two entries places whose lines depend on the amount type: place 6 changes its label,
    // place 7 changes its label or disappears.
    constexpr int kPlaceDebit = 6, kPlaceCredit = 7;
    constexpr long kStyleGrille = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::RetourEntete | grid::style::SansLigneLibre | grid::style::ColonnesFixes;
    constexpr int kLignesMax = 99;
    // The character after & is what the field holds, so the last two choices read 0 and M. The
    // table stores them as 10 and 11, and loading and saving convert between the two.
    const char* const kFormatsDate = "&1 - JJMMAA;&2 - MMJJAA;&3- AAMMJJ;&4 - JJ/MM/AA;&5 - MM/JJ/AA;&6 - AA/MM/JJ;"
                                     "&7 - JJMMAAAA;&8 - MMJJAAAA;&9 - AAAAMMJJ;1&0 - JJ/MM/AAAA;11 - &MM/JJ/AAAA";
    const char* const kTypesMontant
        = "&1 - Un champ Débit et un champ Crédit;&2 - Un champ unique signé;&3 - Un champ Montant et un champ Sens";
    const QString kMessageFichier = QStringLiteral(
        "!#Le nom du fichier n'est pas valide.@ Le fichier doit avoir une extension@ de trois caractères "
        "alphanumérique.@Exemple 'Qorecr.txt'@@ L'extension 'Old' n'est pas autorisé. ");

    // Turns a value into a position from 1 to 99, or into 0, meaning no position, when it is out
    // of range: 12 stays 12, while 100 and -3 both give 0.
    int position(const vb::Variant& v)
    {
        const double x = core::ValNum(v);
        return x > 0 && x < 100 ? int(x) : 0;
    }

    QString libelleCredit(int type)
    {
        return type == 3 ? QStringLiteral("Sens") : QStringLiteral("Crédit");
    }

} // namespace

FrmParamImport::FrmParamImport()
    : forms::Form(QStringLiteral("FrmParamImport"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisieGotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { saisieSortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { saisieChange(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { saisieRecherche(Index); });
}

FrmParamImport::~FrmParamImport()
{
    // The grids hold a plain pointer to their screen objects, so the link is cut before the
    // members are destroyed.
    if (m_ecr) m_ecr->ecran(nullptr);
    if (m_plan) m_plan->ecran(nullptr);
}

void FrmParamImport::Construit()
{
    Caption(kLegende);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 10200, 7260);
    const struct
    {
        int index;
        const char* legende;
        double x, y, largeur;
    } champs[] = { { ChampNom, "Paramétrage:", 120, 120, 2400 }, { ChampSeparateur, "Séparateur:", 5400, 120, 600 },
        { ChampExtDos, "Convers. caractère :", 120, 540, 900 }, { ChampFormatDate, "Format Date:", 5400, 540, 1800 },
        { ChampMontant, "Type Montant:", 120, 960, 3300 }, { ChampSens, "Sens Crédit:", 5400, 960, 600 },
        { ChampFicEcr, "Nom fichier écriture :", 120, 1500, 1800 }, { ChampFicPlan, "Nom Fichier Plan", 5400, 1500, 1800 } };
    // A label and its field share one index, so Texte(ChampSens) can be greyed together with
    // Saisie(ChampSens). Fields of TypeChamp 3 get a choice list through Format, the others an
    // input format through Param.
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.legende));
        l.Move(c.x, c.y + 30, 1800, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Move(c.x + 1860, c.y, c.largeur, 330);
        switch (c.index) {
        case ChampNom:
            s.Param(QStringLiteral("A20@CODE Car=M RCH"));
            break;
        case ChampSeparateur:
            s.Param(QStringLiteral("A30000"));
            break;
        case ChampExtDos:
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Oui;&Non"));
            break;
        case ChampFormatDate:
            s.TypeChamp(3);
            s.Format(QString::fromUtf8(kFormatsDate));
            break;
        case ChampMontant:
            s.TypeChamp(3);
            s.Format(QString::fromUtf8(kTypesMontant));
            break;
        case ChampSens:
            s.Param(QStringLiteral("A2 Car=M"));
            break;
        default:
            s.Param(QStringLiteral("A12 Car=M"));
            break;
        }
    }
    Picture1.Move(120, 1980, 4800, 4320);
    Picture1.BackColor(0xFFFFFF);
    Picture2.Move(5280, 1980, 4800, 4320);
    Picture2.BackColor(0xFFFFFF);
    const char* const boutons[] = { "&Quitter;Ech", "&Valider;F2", "&Supprimer;F9", "&Importer" };
    // The index is the button's code in Bouton_Click, so the captions must keep this order.
    // Placement runs from right to left: button 0 sits at 8760 and button 3 at 4440.
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(boutons[i]));
        b.Move(8760 - i * 1440, 6420, 1320, 420);
    }
}

void FrmParamImport::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Must come before any set is shown, since remplitGrilles builds the grid lines from
        // m_colonnes.
        litColonnes();
        m_modifie = false;
        initGrille(m_ecr, m_ecranEcr, Picture1, Saisie1, VScroll1, GrilleEcriture, QStringLiteral("PARAIMPORT"));
        initGrille(m_plan, m_ecranPlan, Picture2, Saisie2, VScroll2, GrillePlan, QStringLiteral("PARAIMPORT2"));
        // The defaults are set with m_affichage on, or saisieChange would treat them as typed
        // input.
        m_affichage = true;
        Saisie(ChampExtDos).Text(QStringLiteral("N"));
        Saisie(ChampFormatDate).Text(QStringLiteral("1"));
        Saisie(ChampMontant).Text(QStringLiteral("1"));
        m_affichage = false;
        activeGrilles();
        Saisie(ChampSens).Enabled(false);
        Texte(ChampSens).Enabled(false);
        // The opener may already hold the option, so it is asked for only when m_optionTenue is
        // false. A refusal unloads the window, and the opener then has to test Loaded().
        if (!m_optionTenue) {
            if (!session::VerifAccesPoste(Option)) {
                forms::Unload(*this);
                return;
            }
            m_optionTenue = true;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Para Import  (FL)"))) forms::Unload(*this);
    }
}

// Lists the table's fields with their ordinal, name and clear label, falling back to the field
// name when the label is empty. The ordinal is the place used elsewhere to read and write
// positions, so inserting or reordering columns in SysImport would shift the grid lines.
void FrmParamImport::litColonnes()
{
    dao::Database& db = core::base().DbDossier;
    const auto lit = [&] {
        m_colonnes.clear();
        bool commentaire = false;
        const dao::Fields champs = db.tableDefs()(kTable).fields();
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            const QString clair
                = core::TexteOuVide(core::LitPropriete(f.properties(), QStringLiteral("NomClair")));
            commentaire = commentaire || clair == QLatin1String("Commentaire");
            m_colonnes.append({ i, f.Name(), clair.isEmpty() ? f.Name() : clair });
        }
        return commentaire;
    };
    // The line comment's position came later than the table: added once, on first use.
    if (!lit()) {
        core::AjouteChamp(db, kTable, QStringLiteral("Comment"), dao::dbInteger, 0, QStringLiteral("Commentaire"), {});
        // The second reading gives the field just added its place in m_colonnes.
        lit();
    }
}

void FrmParamImport::initGrille(std::unique_ptr<grid::Scroll>& g, std::unique_ptr<grid::EcranForms>& e,
    forms::PictureBox& p, qorctl::StdSais& s, forms::VScrollBar& v, const QString& nom, const QString& cle)
{
    // An earlier grid lets go of its screen and is destroyed before the screen object it points to
    // is replaced just below.
    if (g) g->ecran(nullptr);
    g.reset();
    e = std::make_unique<grid::EcranForms>(*this, p, s, &v);
    g = std::make_unique<grid::Scroll>();
    g->ecran(e.get());
    g->MajEcran(0);
    // The widths repeat those set in DescriptionColonne, 120 and 80, and should change with them.
    g->ListeColOrigine(QStringLiteral("CODE@120//VAL@80//"));
    g->Saisie(true);
    g->Form(this);
    g->NomScroll(nom);
    // The workstation number ends the settings key, so the column settings belong to one station.
    g->TypeParametrage(cle + core::programme().NumPoste);
    g->CouleurInverse(0x80000015);
    g->Maxligne(kLignesMax);
    g->Style(kStyleGrille);
    g->FinParam(true);
    grid::relieControles(*g, *e);
    g->MajEcran(-1);
    g->Refresh();
}

grid::Scroll* FrmParamImport::Grille(const QString& nom) const
{
    return nom == GrillePlan ? m_plan.get() : m_ecr.get();
}

// Lines count up to the first empty label, so a blank label would hide those after it. Positions
// uses this count to keep its list parallel to the labels.
QStringList FrmParamImport::Libelles(const QString& nom) const
{
    QStringList l;
    grid::Scroll* g = Grille(nom);
    if (!g) return l;
    for (int i = 1; i <= g->CurMaxLigne(); ++i) {
        const QString t = core::TexteOuVide(g->DonneeL(i, ColonneCode));
        if (t.isEmpty()) break;
        l << t;
    }
    return l;
}

QList<int> FrmParamImport::Positions(const QString& nom) const
{
    QList<int> p;
    grid::Scroll* g = Grille(nom);
    if (!g) return p;
    const int n = int(Libelles(nom).size());
    // The line being edited is read through Donnee, the current line's value, because a position
    // just typed may not be in the stored line yet. The other lines are read by number.
    for (int i = 1; i <= n; ++i)
        p << position(i == g->CurLig() && g->DansScroll() ? g->Donnee(ColonneVal) : g->DonneeL(i, ColonneVal));
    return p;
}

// Sets one position from code and marks the set as changed only when the value differs. Zero or
// less empties the cell.
void FrmParamImport::DonnePosition(const QString& nom, int ligne, int valeur)
{
    grid::Scroll* g = Grille(nom);
    if (!g) return;
    if (position(g->DonneeL(ligne, ColonneVal)) != valeur) m_modifie = true;
    g->DonneeL(ligne, ColonneVal, valeur > 0 ? vb::Variant(valeur) : vb::Variant());
    g->Refresh();
}

void FrmParamImport::ecritLignes(grid::Scroll& g, const QStringList& libelles, const QList<int>& positions)
{
    g.EffaceDonnee(0, std::nullopt, true);
    for (int i = 0; i < libelles.size(); ++i) {
        g.DonneeL(i + 1, ColonneCode, libelles.at(i));
        // value(i) gives 0 past the end of the list, so a short list of positions leaves the
        // remaining cells empty.
        const int p = positions.value(i);
        g.DonneeL(i + 1, ColonneVal, p > 0 ? vb::Variant(p) : vb::Variant());
    }
    g.Refresh();
}

// Only the signed label depends on charge. Saving finds this line by its index, so its text can
// vary without touching the stored position.
QString FrmParamImport::libelleDebit(int type, bool charge) const
{
    if (type == 2) return charge ? QStringLiteral("Montant Signe") : QStringLiteral("Montant Signé");
    return type == 3 ? QStringLiteral("Montant") : QStringLiteral("Débit");
}

// Lays out the lines in the order ValideImport expects: for the entries, places 1 to 11, the
// comment, then the EcrSup fields; for the accounts, places 12 to 24, then the PlSup fields.
// Without stored values the positions are 0 and show as empty cells. With amount type 2 the Credit
// line is left out, and the entries lines after it stand one higher.
void FrmParamImport::remplitGrilles(const QList<int>* valeurs, int typeMontant, bool charge)
{
    const auto valeur = [valeurs](int place) { return valeurs ? valeurs->value(place) : 0; };
    const auto libelle = [&](const Colonne& c) {
        const QString clair = c.nomClair.toUpper();
        if (c.place == kPlaceDebit) return libelleDebit(typeMontant, charge);
        if (c.place == kPlaceCredit) return libelleCredit(typeMontant);
        if (clair == QLatin1String("DEVISE")) return QStringLiteral("Monnaie");
        if (clair == QLatin1String("DEVISEVAL")) return QStringLiteral("Monnaie valeur");
        return c.nomClair;
    };
    // Kept as a member because saving and type changes must know whether the seventh line is
    // Credit or the heading after it.
    m_creditAbsent = typeMontant == 2;
    QStringList le, lp;
    QList<int> pe, pp;
    for (const Colonne& c : std::as_const(m_colonnes)) {
        if (c.place >= kPremiereEcr && c.place <= kDerniereEcr && !(m_creditAbsent && c.place == kPlaceCredit)) {
            le << libelle(c);
            pe << valeur(c.place);
        } else if (c.place >= kPremierePlan && c.place <= kDernierePlan) {
            lp << libelle(c);
            pp << valeur(c.place);
        }
    }
    // The comment field may sit anywhere after place 24, so a pass of its own puts its line right
    // after the fixed ones and ahead of the EcrSup lines.
    for (const Colonne& c : std::as_const(m_colonnes))
        if (c.nomClair == QLatin1String("Commentaire") && c.place > kDernierePlan) {
            le << c.nomClair;
            pe << valeur(c.place);
        }
    for (const Colonne& c : std::as_const(m_colonnes)) {
        if (c.nom.startsWith(QLatin1String("EcrSup"), Qt::CaseInsensitive)) {
            le << c.nomClair;
            pe << valeur(c.place);
        } else if (c.nom.startsWith(QLatin1String("PlSup"), Qt::CaseInsensitive)) {
            lp << c.nomClair;
            pp << valeur(c.place);
        }
    }
    ecritLignes(*m_ecr, le, pe);
    ecritLignes(*m_plan, lp, pp);
}

// Each grid opens for typing only while its file field has a name, so positions cannot be typed
// for an unnamed file.
void FrmParamImport::activeGrilles()
{
    const bool ecr = !Saisie(ChampFicEcr).Text().trimmed().isEmpty();
    const bool plan = !Saisie(ChampFicPlan).Text().trimmed().isEmpty();
    Picture1.Enabled(ecr);
    Saisie1.Enabled(ecr);
    Picture2.Enabled(plan);
    Saisie2.Enabled(plan);
}

// Loads the set named in the name field, or creates its row when the key is not found. Change
// events stay muted until the lines are in place, since changeTypeMontant would otherwise reshape
// the old lines while the new values arrive.
void FrmParamImport::ChargeParametrage()
{
    const QString nom = Saisie(ChampNom).Text().trimmed();
    m_creditAbsent = false;
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kTable, dao::dbOpenTable, kIndex);
    m_affichage = true;
    if (core::ChercheCle(rs, QStringLiteral("="), { nom })) {
        // Every field goes through position(), text ones included, so that an index in this list
        // equals the field's place. Only the values at position places are used.
        QList<int> valeurs;
        for (int i = 0; i < rs.fields().Count(); ++i)
            valeurs << position(rs(i).Value());
        Saisie(ChampSeparateur).Text(core::TexteOuVide(rs(QStringLiteral("Separateur")).Value()));
        Saisie(ChampExtDos).Text(core::ValNum(rs(QStringLiteral("ExtDos")).Value()) != 0 ? QStringLiteral("O")
                                                                                         : QStringLiteral("N"));
        // Stored 10 and 11 become the one-character choices 0 and M, and ValideImport does the
        // reverse. An empty format shows choice 1.
        QString date = core::TexteOuVide(rs(QStringLiteral("FormatDate")).Value()).trimmed();
        if (date == QLatin1String("10")) date = QStringLiteral("0");
        else if (date == QLatin1String("11")) date = QStringLiteral("M");
        Saisie(ChampFormatDate).Text(date.isEmpty() ? QStringLiteral("1") : date);
        // The field holds the type and, for type 3, the credit sign after a semicolon: "3;C" gives
        // type 3 and sign C. Text that starts with neither 2 nor 3 counts as type 1.
        const QString montant = core::TexteOuVide(rs(QStringLiteral("Montant")).Value());
        m_typeMontant = montant.startsWith(u'3') ? QStringLiteral("3")
            : montant.startsWith(u'2')           ? QStringLiteral("2")
                                                 : QStringLiteral("1");
        Saisie(ChampMontant).Text(m_typeMontant);
        Saisie(ChampSens).Text(m_typeMontant == QLatin1String("3") ? montant.section(u';', 1) : QString());
        Saisie(ChampFicEcr).Text(core::TexteOuVide(rs(QStringLiteral("FicEcr")).Value()).trimmed());
        Saisie(ChampFicPlan).Text(core::TexteOuVide(rs(QStringLiteral("FicPlan")).Value()).trimmed());
        rs.Close();
        remplitGrilles(&valeurs, m_typeMontant.toInt(), true);
    } else {
        // A new name: its row is written at once, holding only the name.
        rs.AddNew();
        rs(QStringLiteral("Nom")).setValue(vb::Variant(nom));
        core::MajEnregistrement(rs);
        rs.Close();
        // A new set takes the amount type shown on screen, or 1 when the field is empty, and its
        // lines start without positions.
        m_typeMontant = Saisie(ChampMontant).Text().left(1);
        if (m_typeMontant.isEmpty()) m_typeMontant = QStringLiteral("1");
        remplitGrilles(nullptr, m_typeMontant.toInt(), false);
    }
    m_affichage = false;
    // The sign field is open for type 3 alone, where one amount column goes with a sign column.
    const bool sens = m_typeMontant == QLatin1String("3");
    Saisie(ChampSens).Enabled(sens);
    Saisie(ChampSens).Visible(true);
    Texte(ChampSens).Enabled(sens);
    activeGrilles();
}

// Reshapes the entries lines when the amount type changes and keeps the other positions. From 1 to
// 2 the line at index 6 is removed with its position. From 2 to 3 a Sens line comes back there
// with position 0, and the lines after it move down one.
void FrmParamImport::changeTypeMontant()
{
    const QString type = Saisie(ChampMontant).Text().left(1);
    // With the same type or no lines shown there is nothing to reshape, so only the type is
    // remembered.
    if (type.isEmpty() || type == m_typeMontant || Libelles(GrilleEcriture).isEmpty()) {
        if (!type.isEmpty()) m_typeMontant = type;
        return;
    }
    m_typeMontant = type;
    const int t = type.toInt();
    // Labels and positions are copied first because ecritLignes erases the grid before writing.
    QStringList l = Libelles(GrilleEcriture);
    QList<int> p = Positions(GrilleEcriture);
    constexpr int debit = kPlaceDebit - 1, credit = kPlaceCredit - 1;
    if (l.size() > debit) l[debit] = libelleDebit(t, false);
    const bool sens = t == 3;
    Saisie(ChampSens).Enabled(sens);
    Saisie(ChampSens).Visible(true);
    Texte(ChampSens).Enabled(sens);
    // m_creditAbsent keeps the line from being inserted or removed twice: going from 1 to 3 only
    // renames it.
    if (t != 2 && m_creditAbsent) {
        l.insert(credit, libelleCredit(t));
        p.insert(credit, 0);
        m_creditAbsent = false;
    } else if (t != 2) {
        if (l.size() > credit) l[credit] = libelleCredit(t);
    } else if (!m_creditAbsent && l.size() > credit) {
        l.removeAt(credit);
        p.removeAt(credit);
        m_creditAbsent = true;
    }
    ecritLignes(*m_ecr, l, p);
}

// Checks the separator and, for type 3, the sign. The second check overwrites the first message,
// so with both missing the user is told about the sign.
bool FrmParamImport::TestOk()
{
    QString message;
    if (Saisie(ChampSeparateur).Text().isEmpty())
        message = QStringLiteral("!#Vous devez renseigner le séparateur de champ.");
    if (Saisie(ChampMontant).Text().left(1) == QLatin1String("3") && Saisie(ChampSens).Text().trimmed().isEmpty())
        message = QStringLiteral("!#Vous devez renseigner le sens.");
    if (message.isEmpty()) return true;
    core::MsgBoite(message, QStringLiteral("Importation"));
    return false;
}

// Saves the set on screen. It returns false when a check or the write fails, and the screen then
// stays as it is. nomDonne names the row when the name field already shows another set, and garde
// keeps the set displayed after saving. When neither grid has a position, nothing is written: the
// form is cleared and the result is true.
bool FrmParamImport::ValideImport(const std::optional<QString>& nomDonne, bool garde)
{
    const QString nom = nomDonne ? nomDonne->trimmed() : Saisie(ChampNom).Text().trimmed();
    const QList<int> pe = Positions(GrilleEcriture), pp = Positions(GrillePlan);
    const QStringList le = Libelles(GrilleEcriture), lp = Libelles(GrillePlan);
    const auto tient = [](const QList<int>& p) { return std::any_of(p.begin(), p.end(), [](int x) { return x > 0; }); };
    const bool ecr = tient(pe), plan = tient(pp);
    if (!ecr && !plan) {
        Nettoyage();
        return true;
    }
    const QString ficEcr = Saisie(ChampFicEcr).Text().trimmed(), ficPlan = Saisie(ChampFicPlan).Text().trimmed();
    // A file name is demanded only for a grid with at least one position, so a set may cover
    // entries alone or accounts alone.
    if (ecr && ficEcr.isEmpty()) {
        QString t = QStringLiteral("!#Le nom du fichier écriture est obligatoire.");
        core::MsgErreurSaisie(Saisie(ChampFicEcr), t);
        return false;
    }
    if (plan && ficPlan.isEmpty()) {
        QString t = QStringLiteral("!#Le nom du fichier Plan est obligatoire.");
        core::MsgErreurSaisie(Saisie(ChampFicPlan), t);
        return false;
    }
    // Requires a position on each of the first n lines and names the first one missing: four lines
    // for the entries, two for the accounts.
    const auto obligatoires = [](const QList<int>& p, const QStringList& l, int n) {
        for (int i = 0; i < n; ++i)
            if (p.value(i) <= 0) {
                core::MsgBoite(QStringLiteral("!#La position du ") + l.value(i) + QStringLiteral(" est obligatoire."),
                    QStringLiteral("Position obligatoire"));
                return false;
            }
        return true;
    };
    if (ecr && !obligatoires(pe, le, 4)) return false;
    if (plan && !obligatoires(pp, lp, 2)) return false;

    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kTable, dao::dbOpenTable, kIndex);
    // A set loaded by ChargeParametrage normally has its row already; AddNew covers a name whose
    // row is not there.
    if (core::ChercheCle(rs, QStringLiteral("="), { nom })) rs.Edit();
    else rs.AddNew();
    const auto met = [&rs](int place, int valeur) { rs(place).setValue(vb::Variant(valeur)); };
    // The entries lines by their place; without the Credit line the later ones stand one higher.
    const int decalage = m_creditAbsent ? 1 : 0;
    for (int place = kPremiereEcr; place <= kDerniereEcr; ++place) {
        // Place 8 shows the shift: with a Credit line it is read from index 7, without one from
        // index 6. Place 7 itself is then written as 0, so no old Credit position survives.
        if (m_creditAbsent && place == kPlaceCredit) met(place, 0);
        else met(place, pe.value(place < kPlaceCredit ? place - 1 : place - 1 - decalage));
    }
    for (int place = kPremierePlan; place <= kDernierePlan; ++place)
        met(place, pp.value(place - kPremierePlan));
    // The comment follows the last fixed line: index 11 with a Credit line, 10 without.
    const int ligneCommentaire = kDerniereEcr - decalage; // from 0
    // The extra fields are found again by label, not by index, and indexOf takes the first match.
    // Their clear names must therefore differ from the other labels of the same grid. A label that
    // is not found writes 0.
    for (const Colonne& c : std::as_const(m_colonnes)) {
        if (c.nomClair == QLatin1String("Commentaire") && c.place > kDernierePlan) met(c.place, pe.value(ligneCommentaire));
        else if (c.nom.startsWith(QLatin1String("PlSup"), Qt::CaseInsensitive)) {
            const int i = int(lp.indexOf(c.nomClair));
            met(c.place, i >= 0 ? pp.value(i) : 0);
        } else if (c.nom.startsWith(QLatin1String("EcrSup"), Qt::CaseInsensitive)) {
            const int i = int(le.indexOf(c.nomClair));
            met(c.place, i >= 0 ? pe.value(i) : 0);
        }
    }
    const QString type = Saisie(ChampMontant).Text().left(1);
    // The sign is joined to the type only for type 3, in the form ChargeParametrage splits again.
    rs(QStringLiteral("Montant"))
        .setValue(vb::Variant(type == QLatin1String("3") ? type + u';' + Saisie(ChampSens).Text().trimmed() : type));
    rs(QStringLiteral("Separateur")).setValue(vb::Variant(Saisie(ChampSeparateur).Text().trimmed()));
    rs(QStringLiteral("ExtDos")).setValue(vb::Variant(Saisie(ChampExtDos).Text().toUpper() == QLatin1String("O")));
    QString date = Saisie(ChampFormatDate).Text().trimmed();
    if (date == QLatin1String("0")) date = QStringLiteral("10");
    else if (date.toUpper() == QLatin1String("M")) date = QStringLiteral("11");
    rs(QStringLiteral("FormatDate")).setValue(vb::Variant(date));
    rs(QStringLiteral("FicEcr")).setValue(vb::Variant(ficEcr));
    rs(QStringLiteral("FicPlan")).setValue(vb::Variant(ficPlan));
    rs(QStringLiteral("Nom")).setValue(vb::Variant(nom));
    const bool ecrit = core::MajEnregistrement(rs) == core::StatutOk;
    rs.Close();
    if (!ecrit) return false;
    // A given name means the caller is moving to another set, so the name field is left alone.
    if (!garde) Nettoyage(nomDonne.has_value());
    return true;
}

// Brings the form back to an empty set with its default choices. m_typeMontant is reset by hand
// because the muted Change handler does not follow the field.
void FrmParamImport::Nettoyage(bool garderNom)
{
    m_affichage = true;
    if (!garderNom) Saisie(ChampNom).Text(QString());
    for (int champ : { int(ChampSeparateur), int(ChampSens), int(ChampFicEcr), int(ChampFicPlan) })
        Saisie(champ).Text(QString());
    // The amount layout goes back to its first choice, a value the field bears.
    Saisie(ChampMontant).Text(QStringLiteral("1"));
    m_typeMontant = QStringLiteral("1");
    Saisie(ChampFormatDate).Text(QStringLiteral("1"));
    Saisie(ChampExtDos).Text(QStringLiteral("N"));
    m_affichage = false;
    Saisie(ChampSens).Enabled(false);
    Texte(ChampSens).Enabled(false);
    m_modifie = false;
    m_creditAbsent = false;
    m_ecr->EffaceDonnee();
    m_plan->EffaceDonnee();
    m_ecr->Refresh();
    m_plan->Refresh();
    activeGrilles();
    // SetFocus needs a visible, enabled field, and a clearing can come while either is not the
    // case.
    if (Visible() && Saisie(ChampNom).Enabled()) Saisie(ChampNom).SetFocus();
}

// m_valeurFocus keeps the text found on entry, used later to notice a change or restore a refused
// value. Grid cells share this member through CelluleGotFocus, which works because one control has
// the focus at a time.
void FrmParamImport::saisieGotFocus(int Index)
{
    m_valeurFocus = Saisie(Index).Text();
    if (Index == ChampNom) m_nomPrecedent = Saisie(ChampNom).Text().trimmed();
    core::AfficheStatut(Index == ChampNom ? QStringLiteral("F4: Recherche des paramétrages;") : QString());
}

void FrmParamImport::saisieChange(int Index)
{
    if (m_affichage) return;
    if (Index == ChampFicEcr || Index == ChampFicPlan) activeGrilles();
    else if (Index == ChampMontant) changeTypeMontant();
}

// The text found on entry is put back before the list opens, so a half-typed name does not stay if
// nothing is chosen.
void FrmParamImport::saisieRecherche(int Index)
{
    if (Index != ChampNom) return;
    m_affichage = true;
    Saisie(ChampNom).Text(m_valeurFocus);
    m_affichage = false;
    lists::ChoixDansVue(*this, QStringLiteral("PARIMPORT"));
}

// Takes the choice made in the list. Another list type, another action or a null identifier is
// ignored, and choosing the set already shown does not load it again.
void FrmParamImport::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    if (typeListe.toUpper() != QLatin1String("PARIMPORT") || action != session::ActionChoixListe) return;
    const vb::Variant id = liste.GetID();
    if (id.isNull()) return;
    const QString nom = vb::CStr(id).trimmed();
    Saisie(ChampNom).Text(nom);
    if (nom == m_nomPrecedent) return;
    m_nomPrecedent = nom;
    ChargeParametrage();
}

// Runs when a header field loses the focus: it checks the input, notes a change, then deals with a
// name or a file name. A refused field takes the focus back through GardeFocus and SetFocus before
// the message is shown.
void FrmParamImport::saisieSortie(int Index)
{
    if (m_affichage || !Loaded()) return;
    forms::Control* vers = forms::Screen::ActiveControl();
    // These two buttons are let through without the field checks, so an empty name cannot hold the
    // user in the window.
    if (vers == &Bouton(core::kQuitter) || vers == &Bouton(core::kValider)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            champ.GardeFocus();
            champ.SetFocus();
            core::MsgBoite(core::ControleSaisie(champ), QStringLiteral("Erreur saisie"));
            return;
        }
        core::AfficheStatut(QString());
        if (champ.Text() != m_valeurFocus) m_modifie = true;
        const int touche = qorctl::KeyLostFocus();
        if (Index == ChampNom) {
            const QString nom = champ.Text().trimmed();
            if (nom.isEmpty()) {
                champ.GardeFocus();
                champ.SetFocus();
                core::MsgBoite(QStringLiteral("!#Vous devez saisir un paramétrage !"));
                return;
            }
            // Leaving upwards stays in the name field and loads nothing.
            if (touche == forms::vbKeyUp) {
                champ.SetFocus();
                return;
            }
            if (nom != m_nomPrecedent) {
                // With no earlier set on screen there is no old name to save under, so changes
                // made so far are not counted.
                if (m_nomPrecedent.isEmpty()) m_modifie = false;
                // The set left with changes is saved under its own name first; refused, it stays
                // on screen under that name.
                if (m_modifie && !ValideImport(m_nomPrecedent)) {
                    m_affichage = true;
                    champ.Text(m_nomPrecedent);
                    m_affichage = false;
                    return;
                }
                // Saving may have emptied the name field, since ValideImport clears the whole form
                // when no position is filled in. The new name is written back before
                // ChargeParametrage reads it from there.
                m_affichage = true;
                champ.Text(nom);
                m_affichage = false;
            }
            m_modifie = false;
            ChargeParametrage();
            m_nomPrecedent = nom;
            return;
        }
        if (Index == ChampFicEcr || Index == ChampFicPlan) {
            const QString fichier = champ.Text().trimmed();
            if (!fichier.isEmpty() && !NomFichierImportValide(fichier)) {
                m_affichage = true;
                champ.Text(m_valeurFocus);
                m_affichage = false;
                // The old text was restored with the Change handler muted, so the grids must be
                // switched here.
                activeGrilles();
                champ.GardeFocus();
                champ.SetFocus();
                core::MsgBoite(kMessageFichier, QStringLiteral("Nom de fichier invalide"));
                return;
            }
            qorctl::StdSais& editeur = Index == ChampFicEcr ? Saisie1 : Saisie2;
            grid::Scroll* g = Index == ChampFicEcr ? m_ecr.get() : m_plan.get();
            // Enter or Down on an accepted file name goes on to the first line of the matching
            // grid. Other ways of leaving, such as a mouse click, keep their own target.
            if (!fichier.isEmpty() && (touche == forms::vbKeyReturn || touche == forms::vbKeyDown)
                && editeur.Enabled() && g) {
                g->CurLig(1);
                editeur.SetFocus();
            }
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// Answers the grid's request for a column's description. Only the position column can be typed in;
// the labels are fixed. An identifier other than CODE or VAL returns false and leaves c untouched.
bool FrmParamImport::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    if (identifiant == ColonneCode) {
        c.Numero = 1;
        c.TitreLong = QStringLiteral("Nom des rubriques");
        c.TitreCourt = QStringLiteral("Nom");
        c.Largeur = 120;
        c.TypeSaisie(grid::types::Texte);
        c.Style = grid::stylecol::LargeurFixe | grid::stylecol::Popup;
    } else if (identifiant == ColonneVal) {
        c.Numero = 2;
        c.TitreLong = QStringLiteral("Position");
        c.TitreCourt = QStringLiteral("Pos.");
        c.Largeur = 80;
        c.TypeSaisie(grid::types::Nombre);
        c.Param = QStringLiteral("2.0;>0;B");
        c.Format = QStringLiteral("#0;;#");
        c.Style = grid::stylecol::LargeurFixe | grid::stylecol::Saisissable;
    } else {
        return false;
    }
    c.Identifiant = identifiant;
    return true;
}

void FrmParamImport::CelluleGotFocus(const QString& nomScroll)
{
    grid::Scroll* g = Grille(nomScroll);
    m_valeurFocus = g ? core::TexteOuVide(g->Donnee(ColonneVal)) : QString();
}

// Returns 0 when the input is bad or an error occurs, and -1 when the cell may be left.
int FrmParamImport::CelluleLostFocus(const QString& nomScroll)
{
    try {
        qorctl::StdSais& editeur = nomScroll == GrillePlan ? Saisie2 : Saisie1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(core::ControleSaisie(editeur), QStringLiteral("Erreur saisie"));
            return 0;
        }
        grid::Scroll* g = Grille(nomScroll);
        // Both sides go through position(), so an empty cell against 0, or 5 against 05, does not
        // count as a change.
        if (g && position(g->Donnee(ColonneVal)) != position(vb::Variant(m_valeurFocus))) m_modifie = true;
        return -1;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellLF)"));
        forms::Unload(*this);
        return 0;
    }
}

void FrmParamImport::LigneGotFocus(const QString&) { }

bool FrmParamImport::LigneLostFocus(const QString&)
{
    return true;
}

// Sends the focus from a grid back up to the file name field that opens it.
void FrmParamImport::retourentete2(const QString& nomScroll)
{
    Saisie(nomScroll == GrillePlan ? ChampFicPlan : ChampFicEcr).SetFocus();
}

void FrmParamImport::Bouton_Click(int Index)
{
    // A click is ignored while another window of the program is the active one.
    if (forms::Screen::ActiveForm() && forms::Screen::ActiveForm() != this) return;
    try {
        // The cell being typed is taken first.
        for (grid::Scroll* g : { m_ecr.get(), m_plan.get() })
            if (g && g->DansScroll() && !g->TraitementLostFocus()) return;
        // Read before the actions below, since a save or a clearing can empty the field.
        const QString nom = Saisie(ChampNom).Text().trimmed();
        switch (Index) {
        case core::kQuitter:
            // Leaving takes two steps. A set on screen is first saved or dropped and the form
            // cleared, while the window stays open; a later click, with nothing changed and no
            // name, closes it.
            if (m_modifie) {
                const int r = core::MsgBoite(QStringLiteral("?#Des modifications ont été apportées à votre paramétrage "
                                                            "d'importation, @@voulez-vous les enregistrer ?"),
                    QStringLiteral("Modification Paramétrage"), QStringLiteral("&Oui;&Non"));
                // A set refused by its checks keeps its changes on screen.
                if (r == 1 && !ValideImport()) return;
                if (r != 1) Nettoyage();
                m_modifie = false;
            } else if (!nom.isEmpty()) {
                Nettoyage();
            } else {
                forms::Unload(*this);
            }
            return;
        case core::kValider:
            session::JournalUtilisateur(QStringLiteral("Utilitaires"), Caption());
            // TestOk comes first because ValideImport does not itself look at the separator or the
            // sign. m_modifie drops only when the whole chain succeeds.
            if (!nom.isEmpty() && TestOk() && ValideImport()) m_modifie = false;
            return;
        case kSupprimer: {
            if (nom.isEmpty()) return;
            if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la suppression des valeurs de ") + nom + u'?',
                    QStringLiteral("Suppression"), QStringLiteral("&Oui;+-&Non"))
                != 1)
                return;
            dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kTable, dao::dbOpenTable, kIndex);
            bool supprime = false;
            // The form is cleared only if the row was found and its deletion succeeded; otherwise
            // the set stays on screen.
            if (core::ChercheCle(rs, QStringLiteral("="), { nom }))
                supprime = core::SupprimeEnregistrement(rs) == core::StatutOk;
            rs.Close();
            if (supprime) Nettoyage();
            return;
        }
        case kImporter: {
            if (nom.isEmpty()) return;
            // Changes are written first because the import window is given only the set's name.
            // The row is then looked up, so that window does not open for a name without one.
            if (m_modifie && !ValideImport(std::nullopt, true)) return;
            m_modifie = false;
            dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, kTable, dao::dbOpenTable, kIndex);
            const bool existe = core::ChercheCle(rs, QStringLiteral("="), { nom });
            rs.Close();
            if (existe) session::OuvreFenetreParNom(QStringLiteral("FrmRecupAut"), { nom });
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmParamImport::Form_Activate()
{
    try {
        forms::Screen::MousePointer(forms::vbDefault);
        core::AfficheStatut(QString());
        if (!m_premiereActivation) return;
        m_premiereActivation = false;
        m_ecr->Refresh();
        m_plan->Refresh();
        m_ecr->CurLig(1);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FA)"))) forms::Unload(*this);
    }
}

void FrmParamImport::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Page Down from the amount type jumps to the entries grid, provided a file name has
        // opened it. A zeroed KeyCode marks the key as used.
        if (KeyCode == forms::vbKeyPageDown && forms::Screen::ActiveControl() == &Saisie(ChampMontant)
            && Saisie1.Enabled()) {
            Saisie1.SetFocus();
            KeyCode = 0;
            return;
        }
        constexpr int ToucheO = 79;
        if (KeyCode == ToucheO && Shift == (forms::vbCtrlMask | forms::vbAltMask)
            && (forms::Screen::ActiveControl() == &Saisie1 || forms::Screen::ActiveControl() == &Saisie2)) {
            // Ctrl+Alt+O puts both grids back to their original settings, whichever of the two has
            // the focus.
            for (grid::Scroll* g : { m_ecr.get(), m_plan.get() }) {
                g->RestitutionEnvironnementOrigine();
                g->MajEcran(-1);
            }
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmParamImport::Form_KeyPress(int& KeyAscii)
{
    // With KeyPreview on, the form sees the character before the control does, and zero drops it.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmParamImport::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Any closing but the window's own goes through "&Quitter": a set shown is cleared first.
    if (UnloadMode != forms::vbFormCode) {
        // The unload that Bouton_Click may make comes back as vbFormCode and passes, so the two do
        // not loop. With a set on screen, closing the window only clears it.
        Cancel = 1;
        Bouton_Click(core::kQuitter);
    }
}

void FrmParamImport::Form_Unload(int&)
{
    // An error while storing the position or the grid settings is swallowed so that the code below
    // still runs: without it the option would stay held and block other stations.
    try {
        core::MemorisePositionFiche(*this);
        if (forms::Form* import = forms::InstanceParNom(QStringLiteral("FrmRecupAut")))
            forms::Unload(*import);
        if (m_ecr) m_ecr->StockerParametrage(false);
        if (m_plan) m_plan->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    if (m_optionTenue) session::LibereOption(Option);
    m_optionTenue = false;
    core::FermeFenetre(*this);
}

void enregistreFrmParamImport()
{
    forms::enregistreFenetre<FrmParamImport>(QStringLiteral("FrmParamImport"));
    session::EnregistreOuvreur(QStringLiteral("FrmParamImport"), [](const QVariantList&) {
        // One workstation of the company at a time: refused, the box says who holds it.
        if (!session::VerifAccesPoste(FrmParamImport::Option)) return;
        // Taken before the new form exists, so that it is the window the user came from.
        forms::Form* appelant = forms::Screen::ActiveForm();
        FrmParamImport& f = forms::Nouvelle<FrmParamImport>();
        // Said before Load, as Form_Load asks for the option itself when it is not marked as held.
        f.TientOption();
        forms::Load(f);
        // Form_Load can unload the window after an error, and it must not be opened then.
        if (f.Loaded()) core::OuvreFenetre(appelant, f);
    });
}

} // namespace exchange
