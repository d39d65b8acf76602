/*
 * Edits in a grid the encashment VAT lines of one payment entry and one account. Affiche must come
 * first: it opens m_registre, then shows the window, whose Form_Load builds the grid and fills it
 * from the register. From then on the grid holds the working copy; lignesGrille reads it back for
 * the totals and for saving, which happens on Valider. The grid calls back on entering and leaving
 * cells and lines, with m_valeurEntree keeping the value found on entry. Lines can also be
 * computed from pieces, found through m_filtre or picked in a list that answers through
 * FromQorListe.
 */
#include "vat/fenetres/frmtvaenc.h"

#include "core/etat.h"
#include "core/formats.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "grid/fenetres/ecranforms.h"
#include "lists/fenetres/ouverture.h"
#include "platform/dao/dao.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "session/commandes.h"

#include <cmath>

namespace vat {

namespace {

    const QString kCaption = QStringLiteral("Registre de TVA sur Encaissements");
    // Button indices of this window. They share the Bouton array with core::kValider and
    // core::kQuitter, so their values must differ from those two.
    constexpr int kComplement = 4;
    constexpr int kInserer = 11;
    constexpr int kSupprimer = 12;
    // Letter key codes are the character codes of the capitals, whatever the Shift state.
    constexpr int ToucheL = 76;
    constexpr int ToucheO = 79;
    constexpr int ToucheR = 82;
    constexpr long StyleGrille = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::PopupColonnes | grid::style::ModificationColonnage;
    // The grid's left edge and the total's row, in twips.
    // The default size (twips), the height of the button panel, and the room the line buttons keep
    // from the right edge of the window.
    constexpr int kLargeur = 9000;
    constexpr int kHauteur = 6000;
    constexpr int kHauteurBoutons = 600;
    constexpr int kMargeDroite = 150;
    constexpr int kGaucheGrille = 120;
    constexpr int kHautTotal = 4320;
    constexpr int kHauteurTotal = 285;

    const QString kNumEcr = QStringLiteral("NUMECR");
    const QString kReference = QStringLiteral("REFERENCE");
    const QString kCompte = QStringLiteral("COMPTETVA");
    const QString kDateTva = QStringLiteral("DATETVA");
    const QString kMontant = QStringLiteral("MONTANTTVA");
    const QString kDateDoc = QStringLiteral("DATEDOC");
    const QString kLibelle = QStringLiteral("LIBELLEDOC");
    const QString kType = QStringLiteral("TYPEDOC");
    const QString kDeclaration = QStringLiteral("DECLARATIONTVA");

    // One grid column as DescriptionColonne applies it. A null champ or param is left unset, and
    // the format "$" is replaced by the program's amount formats. The id is a reference to a
    // constant above, so those constants must stay defined before the table.
    struct DescriptionRegistre
    {
        const QString& id;
        int numero;
        const char* champ;
        const char* titreLong;
        const char* titreCourt;
        int type;
        int largeur; // -1: left unset
        const char* format;
        const char* param;
        int style;
        int localisation;
    };
    // Columns are looked up here by id; the order in which they first appear comes from
    // ListeColOrigine in InitScroll.
    const DescriptionRegistre kColonnes[] = {
        { kNumEcr, 1, "Numéro Ecriture", "Numéro Ecr.", "Num.Ecr", grid::types::Texte, -1, "", "A20", 4, 4 },
        { kReference, 2, "Reference", "Référence", "Réf.", grid::types::Texte, 100, "", "A20@CODE Car=M Rch", 2, 9 },
        { kCompte, 3, "Compte", "Compte TVA", "Cmp.", grid::types::Code, 100, "R;F", nullptr, 2, 9 },
        { kDateTva, 4, "DateTVA", "Date TVA", "Date TVA", grid::types::Date, 100, "JMA;R", nullptr, 2, 9 },
        { kMontant, 5, "Montant", "Montant TVA", "Mt.TVA", grid::types::Nombre, 75, "$", nullptr, 2, 9 },
        { kDateDoc, 6, "DateDoc", "Date Document", "Dat. Doc.", grid::types::Date, 100, "JMA;R", nullptr, 2, 9 },
        { kLibelle, 7, nullptr, "Libellé", "Lib.", grid::types::Texte, 100, "", "A120", 2, 9 },
        { kType, 8, nullptr, "Type", "Typ.", grid::types::Choix, 100, "&Facture;&Avoir", "", 4, 9 },
        { kDeclaration, 9, nullptr, "DéclarationTVA.", "Decl", grid::types::Texte, -1, "", "A10", 36, 1 },
    };

    QString texteCellule(const vb::Variant& v) { return core::EstVide(v) ? QString() : vb::CStr(v); }
    // The grid holds amounts without sign, and the type carries it: 20 on an "A" line counts as
    // -20, on any other type, even an empty one, as 20.
    double signeType(const QString& type) { return type == u"A" ? -1 : 1; }

} // namespace

// Handlers are attached before InitScroll has made the grid, hence their tests on m_grille.
FrmTvaEnc::FrmTvaEnc()
    : Form(QStringLiteral("FrmTvaEnc"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
    Saisie1.Change = [this] {
        if (m_grille && m_grille->DansScroll() && m_grille->Curcol() == kReference) m_filtre = Saisie1.Text();
    };
    // Typing a reference: the filter follows it and the key help says it.
    Saisie1.KeyUp = [this](int&, int) {
        if (!m_grille || !m_grille->DansScroll() || m_grille->Curcol() != kReference) return;
        m_filtre = Saisie1.Text();
        afficheAideTouches();
    };
}

// The grid keeps a pointer to m_ecran; it is cleared before the members are destroyed, so their
// order of destruction does not matter.
FrmTvaEnc::~FrmTvaEnc()
{
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmTvaEnc::Construit()
{
    Caption(kCaption);
    KeyPreview(true);
    Move(0, 0, kLargeur, kHauteur);
    Picture1.Move(kGaucheGrille, 120, 8640, 4080);
    Picture1.BackColor(0xFFFFFF);
    PanelInfo.Caption(QStringLiteral("Total"));
    PanelInfo.Move(kGaucheGrille, kHautTotal, 1500, kHauteurTotal);
    qorctl::StdLabel& total = infoTotaux.cree(0);
    total.Alignment(1);
    total.Move(6000, kHautTotal, 1500, kHauteurTotal);
    // Kept hidden, but it must exist because ModificationColonnage addresses it.
    infoTotaux.cree(1).Visible(false);
    PanelBouton.Move(0, kHauteur - kHauteurBoutons, kLargeur, kHauteurBoutons);
    PanelBtImage.Container(PanelBouton);
    // Starts at 9000 - 3660 - 150 = 5190; placeBoutons applies the same rule to the real width
    // after loading and on resizing.
    PanelBtImage.Move(kLargeur - 3660 - kMargeDroite, 0, 3660, kHauteurBoutons);
    const struct
    {
        int index;
        const char* legende;
        const char* bulle;
        int gauche;
    } boutons[] = { { core::kValider, "&Valider;F2", "", 120 }, { core::kQuitter, "&Quitter;Ech", "", 1320 },
        { kComplement, "&Compl.;F6", "", 60 }, { kSupprimer, "&Suppr.;F10", "Supprimer une ligne", 1260 },
        { kInserer, "&Insérer;F9", "Insérer une ligne", 2460 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        // Positions count from the container's left edge, so Valider at 120 and Compl. at 60 do
        // not overlap: they lie in different panels.
        bouton.Container(b.index == core::kValider || b.index == core::kQuitter ? PanelBouton : PanelBtImage);
        bouton.Move(b.gauche, 100, 1100, 400);
    }
}

// Reads what the register needs, opens it, and shows the window only if the register accepts. A
// refusal is shown as a message and nothing is loaded. Otherwise the call returns once the window
// is closed.
void FrmTvaEnc::Affiche(forms::Form* parent, long numero, const QString& compte, const QString& reference)
{
    try {
        m_compte = compte;
        m_reference = reference;
        // Searches start on the reference received; typing in the reference column changes the
        // filter later, while m_reference keeps the original for Ctrl + R.
        m_filtre = reference;
        // The journal type and the date of the payment's pièce, the account's attributes.
        QString typeJournal;
        vb::Variant date;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Journaux.Type, Ecritures.[Date] FROM Ecritures, Journaux WHERE Ecritures.Journal = "
                           "Journaux.Code AND Ecritures.Numero = ")
                + QString::number(numero),
            dao::dbOpenSnapshot);
        // Without a matching entry the journal type and the date stay empty, and m_registre.Ouvre
        // receives them so.
        if (!rs.Eof()) {
            typeJournal = texteCellule(core::ValeurChamp(rs, QStringLiteral("Type")));
            date = core::ValeurChamp(rs, QStringLiteral("Date"));
        }
        core::FermeRecordset(rs);
        server::ClsCompte c;
        // An unknown account gets attribute 0.
        m_attribut = c.Existe(compte) ? c.vAttribut() : 0;
        if (!m_registre.Ouvre(numero, compte, m_attribut, typeJournal, date)) {
            core::MsgBoite(m_registre.message(), TitreRegistre);
            return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(kCaption + QStringLiteral(" (AFF)"));
        return;
    }
    // An error in Form_Load can unload the window while it opens, so Loaded() is tested before
    // waiting for it to close.
    if (core::OuvreFenetre(parent, *this) && Loaded()) core::AttendFermeture(*this);
}

// The order matters: InitScroll creates the grid that ChargeRegistre fills, and the buttons are
// placed once the size is settled.
void FrmTvaEnc::Form_Load()
{
    try {
        InitScroll();
        ChargeRegistre();
        core::CentreFenetre(*this);
        placeBoutons();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kCaption + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmTvaEnc::InitScroll()
{
    // The old grid points to the old m_ecran, so it is detached and destroyed before m_ecran is
    // replaced.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    double hauteur = kHauteur, largeur = kLargeur;
    core::TailleFormulaire(*this, hauteur, largeur, &PanelBouton);
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    // Screen updates are off during the setup and come back with MajEcran(-1) below, before the
    // first Refresh.
    m_grille->MajEcran(0);
    m_grille->ListeColOrigine(QStringLiteral("REFERENCE@80//COMPTETVA@80//DATETVA@80//DATEDOC@80//LIBELLEDOC@80//"
                                             "TYPEDOC@60//MONTANTTVA@60//DECLARATIONTVA@60//"));
    // The entry number has no place in the list above, yet ChargeRegistre and inscritLignes store
    // it on their lines, so the grid must know this column.
    m_grille->ListeColNonGereOrigine(kNumEcr);
    m_grille->Saisie(true);
    m_grille->Form(this);
    // The layout is stored under a name ending in NumPoste, so different values keep separate
    // layouts; Form_Unload writes it.
    m_grille->TypeParametrage(QStringLiteral("TVAENCAISSAISIE") + core::programme().NumPoste);
    // A first limit; ChargeRegistre sets it again once it knows whether the register is read-only.
    m_grille->Maxligne(100);
    m_grille->Style(StyleGrille);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

// Called by the grid to describe a column. An identifier missing from kColonnes returns false and
// leaves c untouched.
bool FrmTvaEnc::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    for (const DescriptionRegistre& d : kColonnes) {
        if (identifiant != d.id) continue;
        c.Identifiant = identifiant;
        c.Numero = d.numero;
        if (d.champ) c.Champ = QString::fromUtf8(d.champ);
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.TypeSaisie(d.type);
        if (d.largeur >= 0) c.Largeur = d.largeur;
        if (QLatin1String(d.format) == QLatin1String("$")) {
            c.Format = entry::FormatMontants() + QStringLiteral(";B");
            c.FormatAff = entry::FormatAffMontants();
            c.Monetaire = true;
        } else {
            c.Format = QString::fromUtf8(d.format);
        }
        if (d.param) c.Param = QString::fromUtf8(d.param);
        c.Style = d.style;
        c.Localisation = d.localisation;
        return true;
    }
    return false;
}

void FrmTvaEnc::ChargeRegistre()
{
    core::SablierEcran sablier;
    m_grille->EffaceDonnee();
    const QList<LigneGrilleRegistre>& lignes = m_registre.lignes();
    for (int i = 0; i < lignes.size(); ++i) {
        const LigneGrilleRegistre& l = lignes.at(i);
        // Grid rows count from 1, the list from 0: lignes.at(0) goes to row 1.
        const int n = i + 1;
        m_grille->DonneeL(n, kNumEcr, QString::number(m_registre.numero()));
        m_grille->DonneeL(n, kReference, l.reference);
        m_grille->DonneeL(n, kCompte, l.compte);
        m_grille->DonneeL(n, kDateTva, l.dateTVA);
        m_grille->DonneeL(n, kDateDoc, l.dateDoc);
        m_grille->DonneeL(n, kLibelle, l.libelle);
        m_grille->DonneeL(n, kType, l.typeDoc);
        m_grille->DonneeL(n, kDeclaration, l.declaration);
        m_grille->DonneeL(n, kMontant, l.montant);
    }
    const bool lecture = m_registre.lectureSeule();
    Bouton(kInserer).Enabled(!lecture);
    Bouton(core::kValider).Enabled(!lecture);
    // A read-only register of 3 lines gets a limit of 3, which leaves no free row for typing;
    // otherwise up to 100 rows are allowed.
    m_grille->Maxligne(lecture ? static_cast<int>(lignes.size()) : 100);
    m_total = RegistrePaiement::Total(lignes);
    m_grille->Refresh();
    AfficheTotal();
}

// Rebuilds the list from the grid, including what has been typed but not saved. Returns an empty
// list while there is no grid.
QList<LigneGrilleRegistre> FrmTvaEnc::lignesGrille() const
{
    QList<LigneGrilleRegistre> lignes;
    if (!m_grille) return lignes;
    const int courante = m_grille->CurLig();
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
        // The current row is read through Donnee, the accessor the cell handlers use for the row
        // being edited; the others are read by number.
        auto cellule = [&](const QString& id) { return i == courante ? m_grille->Donnee(id) : m_grille->DonneeL(i, id); };
        LigneGrilleRegistre l;
        l.reference = texteCellule(cellule(kReference));
        l.compte = texteCellule(cellule(kCompte)).trimmed();
        l.dateTVA = core::DateSiecle(cellule(kDateTva));
        l.dateDoc = core::DateSiecle(cellule(kDateDoc));
        l.libelle = texteCellule(cellule(kLibelle));
        l.typeDoc = texteCellule(cellule(kType));
        l.declaration = texteCellule(cellule(kDeclaration));
        // A minus sign typed by the user is dropped here, as the document type decides the sign:
        // -20 on an invoice is read as 20.
        l.montant = std::abs(core::ValNum(cellule(kMontant)));
        // The free line the grid keeps for typing is no line.
        if (l.compte.isEmpty() && l.reference.isEmpty() && l.libelle.isEmpty() && l.montant == 0 && core::EstVide(l.dateDoc))
            continue;
        lignes << l;
    }
    return lignes;
}

void FrmTvaEnc::AfficheTotal()
{
    infoTotaux(0).Caption(vb::Format(m_total, core::formatsMontant().FormatMontant) + u' ');
}

// Full recount, for use after rows are added or removed. A changed amount is instead applied to
// m_total as a difference in CelluleLostFocus.
void FrmTvaEnc::recalculeTotal()
{
    m_total = RegistrePaiement::Total(lignesGrille());
    AfficheTotal();
}

// Shows the keys along with the current filter, so it is called again at each key released in the
// reference column. A blank filter leaves the " de référence " part out.
void FrmTvaEnc::afficheAideTouches()
{
    core::AfficheStatut(QStringLiteral("F4 : Ecritures du compte ") + m_compte + QStringLiteral(" ; ")
        + QStringLiteral("Shift + F4 : Toutes les écritures ")
        + (m_filtre.trimmed().isEmpty() ? QString() : QStringLiteral(" de référence ") + m_filtre)
        + QStringLiteral(" ; ") + QStringLiteral("Ctrl + L : Calcul auto ; ")
        + QStringLiteral("Ctrl + R : Référence de la pièce ; "));
}

void FrmTvaEnc::CelluleGotFocus(const QString&)
{
    try {
        const QString colonne = m_grille->Curcol();
        // Kept for CelluleLostFocus, which needs the old value to correct the total, to detect an
        // unchanged account and to restore a refused one.
        m_valeurEntree = m_grille->Donnee(colonne);
        if (colonne == kReference) {
            afficheAideTouches();
        } else if (colonne == kDateTva) {
            // Entering an empty VAT date proposes the register's default; a date already there is
            // kept.
            if (core::EstVide(m_valeurEntree)) m_grille->Donnee(kDateTva, m_registre.dateDefaut());
            core::AfficheStatut(QStringLiteral("Saisissez la date d'egibilité de la TVA"));
        } else {
            core::AfficheStatut(QString());
        }
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellGF)"));
    }
}

// Returns -1 to let the cell go and 0 to hold the cursor in it.
int FrmTvaEnc::CelluleLostFocus(const QString&)
{
    try {
        // On the way to Quitter nothing is checked, so that a wrong entry cannot keep the user in
        // the window.
        if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return -1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), QStringLiteral("Erreur saisie"));
            return 0;
        }
        const QString colonne = m_grille->Curcol();
        if (colonne == kMontant) {
            // Takes the old amount out and puts the new one in. On an "A" line going from 100 to
            // 80 with a total of 50: 50 + 100 - 80 = 70.
            const double signe = signeType(texteCellule(m_grille->Donnee(kType)));
            m_total = m_total - signe * std::abs(core::ValNum(m_valeurEntree))
                + signe * std::abs(core::ValNum(m_grille->Donnee(kMontant)));
            AfficheTotal();
        } else if (colonne == kCompte) {
            QString compte = texteCellule(m_grille->Donnee(kCompte)).trimmed();
            // An emptied or unchanged account passes without a lookup.
            if (compte.isEmpty() || compte == texteCellule(m_valeurEntree).trimmed()) return -1;
            server::ClsCompte c;
            if (!c.Existe(compte)) {
                // The list of the encashment VAT accounts to choose from, on the account typed;
                // the old account back.
                m_grille->Donnee(kCompte, m_valeurEntree);
                lists::ChoixDansVue(*this, QStringLiteral("LPC"), true, QStringLiteral(" PlanCp.FlCEnc <> 0"));
                lists::ChercherPremierListe(this, QStringLiteral("Compte"), compte);
                return 0;
            }
            // The account exists but lacks the encashment option: the old one is restored, with a
            // message instead of the list.
            if (!c.option(server::ClsCompte::CEnc)) {
                core::MsgBoite(RefusCompteSansEncaissement, QStringLiteral("Erreur saisie"));
                m_grille->Donnee(kCompte, m_valeurEntree);
                return 0;
            }
        }
        return -1;
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

void FrmTvaEnc::LigneGotFocus(const QString&)
{
    try {
        const bool declaree = !texteCellule(m_grille->Donnee(kDeclaration)).isEmpty();
        // The style belongs to the column, not to the row, so it is set again on entering a line,
        // both ways: a line already declared is locked, and the next one must become editable
        // again.
        for (const QString& id : { kReference, kCompte, kDateTva, kMontant, kDateDoc, kLibelle }) {
            grid::ColonnePtr c = m_grille->GetCol(id);
            // GetCol can return null, in which case the column is skipped.
            if (c) c->Style = declaree ? grid::stylecol::Popup : grid::stylecol::Saisissable;
        }
        // A blank type gets the default even on the free row. That does not turn it into a line,
        // since lignesGrille ignores the type when it looks for empty rows.
        if (texteCellule(m_grille->Donnee(kType)).isEmpty()) m_grille->Donnee(kType, m_registre.typeDefaut());
        Bouton(kSupprimer).Enabled(!declaree);
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (LigneGF)"));
    }
}

// Leaving a line is not refused here; the checks are made by cell, and by the register when
// saving.
bool FrmTvaEnc::LigneLostFocus(const QString&) { return true; }

// Realigns the total whenever the columns change. It can be called before the controls exist,
// hence the first test.
void FrmTvaEnc::ModificationColonnage()
{
    // The total stands under the amount column.
    if (!m_grille || !infoTotaux.existe(0)) return;
    const int gauche = m_grille->DimColonne(0, kMontant);
    const int largeur = m_grille->DimColonne(1, kMontant);
    // The controls are placed in the form's scale, the grid's measures in pixels.
    const double echelle = Picture1.Width() > 0 && Picture1.ScaleWidth() > 0 ? Picture1.Width() / Picture1.ScaleWidth() : 1.0;
    // The info panel is stretched over the width of the grid area, and the total is then placed
    // within that width.
    PanelInfo.Move(
        Picture1.Left(), PanelInfo.Top(), (Picture1.ScaleWidth() + 6) * echelle, PanelInfo.Height());
    // With Picture1 8640 wide for 576 pixels the scale is 15: a column at pixel 400 and 60 wide
    // puts the total at 120 + 6000 = 6120, with a width of 64 * 15 = 960. A column without width
    // leaves the total where it was.
    if (largeur > 0)
        infoTotaux(0).Move(Picture1.Left() + gauche * echelle, infoTotaux(0).Top(), (largeur + 4) * echelle, infoTotaux(0).Height());
    infoTotaux(1).Visible(false);
    AfficheTotal();
}

// Replaces the current row by the lines given. With the cursor on row 3 and two lines, row 3 is
// removed, the lines take rows 3 and 4, and the former row 4 ends up at 5.
void FrmTvaEnc::inscritLignes(const QList<LigneRegistre>& lignes)
{
    m_grille->MajEcran(0);
    if (m_grille->CurLig() >= 1 && m_grille->CurLig() <= m_grille->CurMaxLigne()) m_grille->Supprime();
    // After the removal the grid may have no current row, so writing starts at row 1 at least.
    int n = std::max(1, m_grille->CurLig());
    for (const LigneRegistre& l : lignes) {
        // A line without account is skipped and n does not advance, so no gap is left.
        if (l.Compte.isEmpty()) continue;
        // The cursor is set before Insere so that the new row opens at n, where the values are
        // then written.
        m_grille->CurLig(n);
        m_grille->Insere();
        m_grille->DonneeL(n, kNumEcr, QString::number(l.NumeroEcriture));
        m_grille->DonneeL(n, kReference, l.Reference);
        m_grille->DonneeL(n, kCompte, l.Compte);
        m_grille->DonneeL(n, kDateTva, l.DateTVA);
        m_grille->DonneeL(n, kDateDoc, l.DateDoc);
        m_grille->DonneeL(n, kLibelle, l.Libelle);
        m_grille->DonneeL(n, kType, l.TypeDoc);
        m_grille->DonneeL(n, kMontant, std::abs(l.Montant));
        ++n;
    }
    // The cursor moves on past the lines.
    m_grille->Deplacement(grid::deplacement::Bas);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    // Rows were removed and added, so the total is counted afresh.
    recalculeTotal();
}

// Looks for the pieces matching the account and the filter. None gives a message, exactly one is
// computed at once, and several lead to a list whose choice comes back through FromQorListe.
void FrmTvaEnc::CalculAuto()
{
    if (m_registre.lectureSeule()) return;
    try {
        const QList<long> pieces = PiecesCalculAuto(m_compte, m_attribut, m_filtre);
        if (pieces.isEmpty()) {
            core::MsgBoite(MessageAucunePiece(m_filtre));
            return;
        }
        if (pieces.size() > 1) {
            // 1 is the first button, "Oui". Any other answer leaves the grid as it was.
            if (core::MsgBoite(QStringLiteral("?#Plusieurs écritures correspondant à ces critères ont été trouvées.")
                        + QStringLiteral("Voulez vous ouvrir une liste de ces écritures pour choisir ?"),
                    QStringLiteral("Plusieurs écritures..."), QStringLiteral("&Oui;+-&Non"))
                == 1)
                lists::ChoixDansVue(*this, QStringLiteral("LECRENT"), false,
                    FiltreEcritures(0, m_compte, m_attribut, m_filtre), false,
                    QStringLiteral("Liste des écritures"));
            return;
        }
        QList<LigneRegistre> lignes;
        CalculRegistrePiece(m_registre.numero(), pieces.first(), lignes, m_registre.dateDefaut());
        if (lignes.isEmpty()) {
            core::MsgBoite(AucuneLigneGeneree);
            return;
        }
        inscritLignes(lignes);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kCaption + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

// Computes the lines of the pieces chosen. Messages are shown first, one by one, and they do not
// stop the lines that were found from being written.
void FrmTvaEnc::CalculDepuisListe(const QList<long>& pieces)
{
    if (m_registre.lectureSeule()) return;
    QStringList messages;
    const QList<LigneRegistre> lignes = CalculDepuisPieces(m_registre.numero(), pieces, m_registre.dateDefaut(), messages);
    for (const QString& m : std::as_const(messages)) {
        if (m == AucuneLigneGeneree)
            core::MsgBoite(m);
        else
            core::MsgBoite(m, TitrePieceReport);
    }
    if (lignes.isEmpty()) return;
    // Lines taken from the list get the window's default type.
    QList<LigneRegistre> typees = lignes;
    // Done on a copy. CalculAuto, by contrast, keeps the type that its computation gave.
    for (LigneRegistre& l : typees) l.TypeDoc = m_registre.typeDefaut();
    inscritLignes(typees);
}

// Receives the user's choice in a list opened from this window; typeListe tells an account from
// entries, and other lists or actions are ignored.
void FrmTvaEnc::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (indexBouton != session::ActionChoixListe) return;
    try {
        if (typeListe.compare(QStringLiteral("LPC"), Qt::CaseInsensitive) == 0) {
            const vb::Variant id = liste.GetID();
            if (core::EstVide(id)) return;
            m_grille->Donnee(kCompte, vb::CStr(id));
            // The chosen account becomes the entry value, so CelluleLostFocus sees no change and
            // does not look it up again.
            m_valeurEntree = vb::CStr(id);
            return;
        }
        if (typeListe.compare(QStringLiteral("LECRENT"), Qt::CaseInsensitive) != 0
            && typeListe.compare(QStringLiteral("LHECRENT"), Qt::CaseInsensitive) != 0)
            return;
        QList<long> pieces;
        // With several rows marked, the selection is walked through; with none, the row under the
        // cursor is taken.
        const long n = liste.NbrSelect();
        if (n > 0) {
            liste.MoveFirst();
            for (long i = 0; i < n; ++i) {
                const vb::Variant piece = liste.GetID();
                if (!core::EstVide(piece)) pieces << vb::CLng(piece);
                // No move after the last row: 3 rows selected means 2 moves.
                if (i + 1 < n) liste.MoveNext();
            }
        } else {
            const vb::Variant piece = liste.GetID();
            if (!core::EstVide(piece)) pieces << vb::CLng(piece);
        }
        CalculDepuisListe(pieces);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kCaption + QStringLiteral(" (FQL)"))) forms::Unload(*this);
    }
}

// F4 opens what suits the column: accounts, entries or the calendar. In the other columns it does
// nothing.
void FrmTvaEnc::listeF4(int Shift)
{
    const QString colonne = m_grille->Curcol();
    if (colonne == kCompte) {
        lists::ChoixDansVue(*this, QStringLiteral("LPC"), true, QStringLiteral(" PlanCp.FlCEnc <> 0"));
    } else if (colonne == kReference) {
        // Plain F4 stays on the window's account (mode 1); with Shift the filter is asked in mode
        // 2 and the title speaks of all entries, or of those with the reference typed.
        const bool toutes = Shift == forms::vbShiftMask;
        const QString titre = !toutes ? QStringLiteral("Ecritures compte ") + m_compte
            : m_filtre.trimmed().isEmpty()
            ? QStringLiteral("Ecritures avec encaissement (Toutes)")
            : QStringLiteral("Ecritures avec encaissement de référence ") + m_filtre;
        lists::ChoixDansVue(*this, QStringLiteral("LECRENT"), false,
            FiltreEcritures(toutes ? 2 : 1, m_compte, m_attribut, m_filtre), false, titre);
    } else if (colonne == kDateTva || colonne == kDateDoc) {
        session::PopupCalendrier(Name(), Saisie1.Name());
    }
}

// Keys of the cell editor. Setting KeyCode to 0 consumes a key, so that the editor does not act on
// it as well.
void FrmTvaEnc::touchesEditeur(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyF4 && (Shift == 0 || Shift == forms::vbShiftMask)) {
        KeyCode = 0;
        listeF4(Shift);
        return;
    }
    if (KeyCode == forms::vbKeyF7 || KeyCode == forms::vbKeyF11) {
        core::ecran().Bip();
        KeyCode = 0;
    } else if (KeyCode == forms::vbKeySpace && Shift == 0 && m_grille->Curcol() == kType) {
        KeyCode = 0;
    } else if (KeyCode == ToucheO && Shift == (forms::vbCtrlMask | forms::vbAltMask)) {
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->MajEcran(-1);
        KeyCode = 0;
    } else if (Shift == forms::vbCtrlMask
        && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete)) {
        // Goes through Bouton_Click so that a disabled button blocks the shortcut too.
        const int bouton = KeyCode == forms::vbKeyInsert ? kInserer : kSupprimer;
        KeyCode = 0;
        Bouton_Click(bouton);
    } else if (Shift == forms::vbCtrlMask && KeyCode == ToucheL) {
        CalculAuto();
    } else if (Shift == forms::vbCtrlMask && KeyCode == ToucheR) {
        // Puts back the reference received by Affiche and aligns the filter on it, so the next
        // search uses it, whichever column is current.
        m_grille->Donnee(kReference, m_reference);
        m_filtre = m_reference;
    }
}

void FrmTvaEnc::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmTvaEnc::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmTvaEnc::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (KeyCode == forms::vbKeyF7) {
            core::ecran().Bip();
            KeyCode = 0;
            return;
        }
        if (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10) {
            // Same route as the mouse, so the Enabled tests of Bouton_Click apply to F9 and F10.
            Bouton_Click(KeyCode == forms::vbKeyF9 ? kInserer : kSupprimer);
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Registre de TVA sur Encaissement (FKD)"))) forms::Unload(*this);
    }
}

void FrmTvaEnc::Form_KeyPress(int& KeyAscii)
{
    // KeyDown has already dealt with Escape; its character is dropped.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmTvaEnc::placeBoutons()
{
    PanelBtImage.Left(Width() - PanelBtImage.Width() - kMargeDroite);
}

void FrmTvaEnc::Form_Resize()
{
    // Resizing can occur before Form_Load has made the grid, and a minimized window has no useful
    // width.
    if (!m_grille || WindowState() == forms::vbMinimized) return;
    m_grille->Resize();
    placeBoutons();
}

void FrmTvaEnc::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An Unload made by code goes through. Any other closing, such as by the title bar, is
    // cancelled and replayed as Escape, so it follows the same path as the key; the Unload that
    // may result comes back as vbFormCode.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    int touche = forms::vbKeyEscape;
    core::GereTouches(*this, touche, 0);
}

void FrmTvaEnc::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            return;
        case core::kValider: {
            if (m_registre.lectureSeule()) return;
            // F2 does not take the focus out of the cell, so its exit checks are run here first; a
            // refused value stops the saving.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            core::SablierEcran sablier;
            // If the register refuses, the window stays open with the lines as typed.
            if (m_registre.Enregistre(lignesGrille())) forms::Unload(*this);
            return;
        }
        case kComplement:
            m_grille->ActiveComplement();
            return;
        case kInserer:
            if (Bouton(kInserer).Enabled()) m_grille->Insere();
            return;
        case kSupprimer: {
            // Shortcuts reach this point even when the button is disabled, as on a declared line,
            // so its state is tested here.
            if (!Bouton(kSupprimer).Enabled() || m_grille->CurLig() < 1) return;
            m_grille->Supprime();
            recalculeTotal();
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Registre de TVA sur Encaissement (BC)"))) forms::Unload(*this);
    }
}

// Flags the error to the grid before the message. Unlike the other handlers, it does not unload
// the window, because the grid is still in the middle of its callback.
void FrmTvaEnc::erreurGrille(const QString& suffixe)
{
    if (m_grille) m_grille->ErrScroll(-1);
    core::GereErreur(kCaption + suffixe);
}

void FrmTvaEnc::Form_Unload(int&)
{
    try {
        // A layout that cannot be stored does not hold up the closing.
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFenetreRegistre()
{
    // Expects entry number, account and reference, in that order. QVariantList::value gives an
    // invalid variant for a missing one, which reads as 0 or an empty string.
    session::EnregistreOuvreur(QStringLiteral("FrmTvaEnc"), [](const QVariantList& arguments) {
        auto& f = forms::Nouvelle<FrmTvaEnc>();
        f.Affiche(forms::Screen::ActiveForm(), arguments.value(0).toInt(), arguments.value(1).toString(),
            arguments.value(2).toString());
    });
}

} // namespace vat
