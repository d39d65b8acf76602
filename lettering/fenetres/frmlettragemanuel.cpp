/*
 * Lets the user tick entries of one account in a grid, follows their running balance, and writes
 * the ticked lines as one lettered set or takes an existing code away. It opens in mode 1 from a
 * list of accounts or in mode 2 from a single entry; both paths reserve the account, load the grid
 * with Init_Donnees, then show the window. The SELECT column and m_selection describe the same
 * ticks, so they change together, in bascule and in Init_Donnees. The reservation is remembered in
 * m_compteReserve and given back when the account changes or the window unloads.
 */
#include "lettering/fenetres/frmlettragemanuel.h"

#include "company/preferences.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/saisies.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "grid/fenetres/ecranforms.h"
#include "lettering/fenetres/colonnes.h"
#include "lettering/fenetres/frmlettragepiece.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/commandes.h"
#include "session/fenetres/ouverturessaisie.h"
#include "session/listes.h"
#include "session/societe.h"

namespace lettering {

namespace {

    const QString kNomLettrageManuel = QStringLiteral("frmLettrageManuel");

    // Amounts pass into fixed-point Currency before they are compared or totalled. A double cannot
    // hold 0.10 exactly, and the test for a zero balance in valide needs exact values.
    vb::Currency montantExact(const vb::Variant& v)
    {
        return vb::Currency::fromDouble(core::ValNum(v));
    }
    QString montantTexte(vb::Currency c)
    {
        return vb::Format(vb::Variant(c), core::formatsMontant().FormatMontant);
    }

    // The first field of each row is the key that DonneeL and the layout strings of InitScroll
    // use, so a key renamed here must be renamed there too. NUMERO and INOUT carry data for the
    // code and sit in the grid's list of columns it does not manage.
    const DefColonne kColonnesLettrage[] = {
        { "JOU", 1, 0, "Journal", "Journal", "J.", 40, "", 100, 9, JauneClair },
        { "REF", 2, 0, "Reference", "Référence", "Réf.", 40, "8;M", 36, 1, JauneClair },
        { "DATE", 3, 2, "Date", "Date", "D.", 56, "JMA", 36, 1, JauneClair },
        { "LIBM", 4, 0, "LibManu", "Libellé écriture", "Lib.", 200, "60", 36, 1, JauneClair },
        { "DEBIT", 5, 1, "Debit", "Débit", "D.", 80, "$", 36, 9, VertClair },
        { "CREDIT", 6, 1, "Credit", "Crédit", "C.", 80, "$", 36, 9, VertClair },
        { "CARLETT", 7, 0, "CarLett", "Caract. Lettrage", "C.L.", 30, "3;M", 4, 1, JauneClair },
        { "SELECT", 8, 0, "Pointage", "Selectionné", "S.", 20, "", 180, 9, 0 },
        { "DATELETT", 9, 2, "DateLett", "Date Lettrage", "Dt Let", 60, "JMA", 4, 2, JauneClair },
        { "TYPELETT", 10, 3, "TypeLett", "Type Lettrage", "Type", 80,
            "&Manuel;&Valeur;&Référence;&Solde;Solde &Nul;&Lettrage en cours", 4, 2, JauneClair },
        { "PIECE", 11, 0, "Piece", "Pièce", "Pièce", 80, "8", 36, 2, 0 },
        { "NUMERO", 12, 1, "Numero", "", "", 0, "", 36, 4, 0 },
        { "DEVISE", 13, 0, "Devise", "Devise", "Dev.", 80, "3", 4, 2, JauneClair },
        { "DEVDEBIT", 14, 1, "DebitDevise", "Débit Devise", "Deb. Dev", 80, "$", 36, 2, VertClair },
        { "DEVCREDIT", 15, 1, "CreditDevise", "Crédit Devise", "Cred. Dev", 80, "$", 36, 2, VertClair },
        { "INOUT", 16, 0, "DeviseIn", "Devise In", "", 80, "", 36, 4, 0 },
    };

    // The window already shown, if any.
    frmLettrageManuel* fenetreMontree()
    {
        // A form that is loaded but still hidden does not count, so a window whose opening has not
        // reached montre is not reported. The result is null when no form passes the tests.
        for (forms::Form* f : forms::Forms())
            if (f->Loaded() && f->Visible() && f->Name() == kNomLettrageManuel)
                return dynamic_cast<frmLettrageManuel*>(f);
        return nullptr;
    }

} // namespace

frmLettrageManuel::frmLettrageManuel()
    : DialogueDiffere(kNomLettrageManuel)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    // The calendar is for the date fields alone. The test relies on their indexes starting at
    // ChampDateLettrage, as do Saisie_GotFocus and Saisie_Sortie, so a new field that is not a
    // date must be numbered below it.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index >= ChampDateLettrage) session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
        else core::ecran().Bip();
    });
}

frmLettrageManuel::~frmLettrageManuel()
{
    // The grid holds a bare pointer to m_ecran, so the link is cut before the members are
    // destroyed. After Form_Unload the grid is already gone, hence the test.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmLettrageManuel::Construit()
{
    Caption(QStringLiteral("Lettrage manuel"));
    KeyPreview(true);
    Move(0, 0, 10080, 5565);
    const struct
    {
        int index;
        const char* libelle;
        const char* param;
        int gauche, haut, largeur;
    } champs[] = { { ChampCode, "Car. Lettrage L/N:", "A3 Car=M", 120, 120, 600 },
        { ChampSolde, "Solde:", "13.2;B", 3000, 120, 1500 }, { ChampDateLettrage, "Date Lettrage :", "D JMA RCH", 6800, 120, 1100 },
        { ChampDebut, "Date début:", "D JMA RCH", 120, 480, 1100 }, { ChampFin, "Date fin :", "D JMA RCH", 3000, 480, 1100 } };
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, c.haut + 30, 1500, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Param(QString::fromLatin1(c.param));
        // A field starts 1550 to the right of its label's left edge and the label is 1500 wide,
        // which leaves a gap of 50: the code label runs from 120 to 1620 and its field starts at
        // 1670.
        s.Move(c.gauche + 1550, c.haut, c.largeur, 330);
    }
    // The balance is never typed: AfficheEntete computes it from the ticked lines.
    Saisie(ChampSolde).Enabled(false);
    Texte.cree(TexteSens).Move(6200 - 1100, 150, 1100, 300);
    Picture1.BackColor(0xFFFFFF);
    Picture1.Move(120, 900, 9600, 3400);
    VScroll1.Move(9720, 900, 255, 3400);
    const struct
    {
        int index;
        const char* legende;
        const char* aide;
    } boutons[] = { { BoutonValider, "&Valider;F2", "" }, { BoutonDelettrage, "&Délettrage;F8", "" },
        { BoutonInverser, "&Inverser", "Inverser la sélection" }, { BoutonCompl, "&Compl.;F6", "" },
        { BoutonPrecedent, "&Précédent", "Précédent" }, { BoutonSuivant, "&Suivant", "Suivant" },
        { BoutonEuro, "&Euro;F8", "Affichage Euro/franc" }, { BoutonQuitter, "&Quitter;Ech", "" } };
    // Buttons follow the order of the table from left to right, 1220 apart for a width of 1150:
    // the first is at 120, the second at 1340, and the eighth at 8660, ending at 9810 inside the
    // 10080 of the window.
    int x = 120;
    for (const auto& b : boutons) {
        qorctl::StdBout& bt = Bouton.cree(b.index);
        bt.Caption(QString::fromUtf8(b.legende));
        bt.ToolTipText(QString::fromUtf8(b.aide));
        bt.Move(x, 4500, 1150, 420);
        x += 1220;
    }
}

// Runs inside forms::Load, before the opener has given an account, so it prepares the grid and the
// default fields but loads no entries. An error here can unload the form, which is why the openers
// test Loaded() before going on.
void frmLettrageManuel::Form_Load()
{
    try {
        HelpContextID(39);
        session::JournalUtilisateur(QStringLiteral("Quotidien"), TitreLettrage);
        const core::DossierOuvert& d = core::dossier();
        Saisie(ChampCode).Text(m_filtre);
        Saisie(ChampDateLettrage).Text(core::JjMmAa(vb::Variant(vb::Date())));
        // Preference L16 set to "N" limits the starting period to the dates of year N; with
        // another value the period spans all the open years.
        const bool exerciceN = company::GetPref(QStringLiteral("L16")).trimmed().toUpper() == QLatin1String("N");
        Saisie(ChampDebut).Text(core::JjMmAa(exerciceN ? d.DateDebutN : d.DateDebutExercices));
        Saisie(ChampFin).Text(core::JjMmAa(exerciceN ? d.DateFinN : d.DateFinExercices));
        Saisie(ChampSolde).Text(montantTexte(vb::Currency()));
        InitScroll();
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Display updates are held with MajEcran(0) while the grid is set up, and MajEcran(-1) with
// Refresh draws it once at the end. The screen object is created first because the grid is given
// its address.
void frmLettrageManuel::InitScroll()
{
    chargeImagesGrille(Ressource, QStringLiteral("select_coche.png"));
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1, nullptr, &Ressource);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->MajEcran(0);
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->CouleurInverse(0xFFFF);
    m_grille->NomScroll(QStringLiteral("LETTMANU"));
    m_grille->Maxligne(MaxLignesManuel);
    m_grille->Style(grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus | grid::style::RetourEntete
        | grid::style::SansLigneLibre | grid::style::TriParEntete | grid::style::PopupColonnes | grid::style::Complement);
    m_grille->TypeParametrage(core::PosteDeuxChiffres() + QStringLiteral("LETTMANUB"));
    // Each item is a column key and its starting width, in display order. The keys must exist in
    // kColonnesLettrage, or DescriptionColonne returns false for them.
    m_grille->ListeColOrigine(
        QStringLiteral("JOU@90//REF@60//DATE@56//LIBM@200//DEBIT@80//CREDIT@80//CARLETT@40//SELECT@30//"));
    m_grille->ListeComplOrigine(QStringLiteral("DATELETT//TYPELETT//PIECE//DEVISE//DEVDEBIT//DEVCREDIT//"));
    m_grille->ListeColNonGereOrigine(QStringLiteral("NUMERO//INOUT"));
    m_grille->FinParam(true);
    m_grille->Saisie(0);
    grid::relieControles(*m_grille, *m_ecran);
    // The handler already in place is captured and called first, then the window's own. A plain
    // assignment would lose the earlier one, so this stays after relieControles.
    Saisie1.GotFocus = [this, grille = Saisie1.GotFocus] {
        if (grille) grille();
        Saisie1_GotFocus();
    };
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

bool frmLettrageManuel::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // The key is looked up in the table and an unknown one gives false. The "DEV" prefix tested
    // below matches DEVISE, DEVDEBIT and DEVCREDIT but not DEBIT, which must still follow the
    // converter.
    if (!decrit(std::begin(kColonnesLettrage), std::end(kColonnesLettrage), c, identifiant)) return false;
    if (identifiant == QLatin1String("SELECT")) imagesParValeur(c, 2);
    // The vouchers' own currencies are never converted, only the account's amounts.
    if (identifiant.startsWith(QLatin1String("DEV"))) c.Monetaire = false;
    return true;
}

QString frmLettrageManuel::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur)
{
    if (core::TexteOuVide(cle).toUpper() == QLatin1String("JOU"))
        return session::LibelleListe(QStringLiteral("LJOURN"), core::TexteOuVide(valeur));
    return QString();
}

void frmLettrageManuel::EvenementDansComplement(const QString&, int code, const vb::Variant& a, const vb::Variant& b)
{
    // Code 4 brings a key press, with the key in a and the shift state in b. It goes through the
    // same handling as a key pressed in the grid, on a local copy, so a change to the key code
    // does not travel back.
    if (code != 4) return;
    int touche = static_cast<int>(core::ValNum(a));
    toucheFenetre(touche, static_cast<int>(core::ValNum(b)));
}

void frmLettrageManuel::FromQorListe(lists::Liste&, const QString&, int&) { }

// ---------------------------------------------------------------- openings

bool frmLettrageManuel::reserve(const QString& compte)
{
    // ReserveCompte answers with an empty text when the account is obtained, otherwise with the
    // reason to show. This method does not record the reservation: the caller sets m_compteReserve
    // after a true result, and without that the account would not be released.
    const QString refus = ReserveCompte(compte, m_mode == 2);
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, m_mode == 2 ? QStringLiteral("Traitement refusé") : QStringLiteral("Accès impossible - Compte ") + compte);
        return false;
    }
    return true;
}

void frmLettrageManuel::libereCompte()
{
    // Clearing the name after the release makes a second call do nothing. FinForm depends on this,
    // since it releases the account and then unloads the form, whose Form_Unload calls this again.
    if (!m_compteReserve.isEmpty()) LibereCompte(m_compteReserve);
    m_compteReserve.clear();
}

void frmLettrageManuel::OuvreDepuisListe(const QString& compte, lists::Liste* liste)
{
    // The account list opens one manual window at a time; a second request is refused with a
    // message and the first window is left as it is.
    if (fenetreMontree()) {
        core::MsgBoite(QStringLiteral("!#Veuillez quitter le lettrage en cours."), TitreLettrage);
        return;
    }
    frmLettrageManuel& f = forms::Nouvelle<frmLettrageManuel>();
    forms::Load(f);
    // The result is not needed here, because mtLettreListe unloads the form itself when it refuses
    // the account.
    if (f.Loaded()) f.mtLettreListe(compte, liste);
}

// The mode is set first because reserve, Init_Donnees and montre all read it. Each refusal unloads
// the form before returning false.
bool frmLettrageManuel::mtLettreListe(const QString& compte, lists::Liste* liste)
{
    m_mode = 1;
    m_liste = liste;
    m_origine = 0;
    m_filtre = QStringLiteral("N");
    m_compte = compte.trimmed();
    if (m_compte.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Le compte n'est pas renseigné !"), TitreLettrage);
        forms::Unload(*this);
        return false;
    }
    libereCompte();
    if (!reserve(m_compte)) {
        forms::Unload(*this);
        return false;
    }
    m_compteReserve = m_compte;
    // The field must agree with m_filtre before the load: Init_Donnees reads both, and
    // Saisie_Sortie later compares them to decide whether to reload.
    Saisie(ChampCode).Text(m_filtre);
    Init_Donnees();
    montre();
    return true;
}

// Checks in turn that the entry exists, has an account, and that this account is in the chart and
// can be lettered, and only then reserves it. The entry's number stays in m_origine so that its
// line can be ticked after each load.
bool frmLettrageManuel::mtLettreEcriture(long numero)
{
    m_mode = 2;
    m_liste = nullptr;
    m_origine = numero;
    // Shows the reason, unloads the form and returns false, so that each check can end the method
    // in one statement. Used after the reservation, it still frees the account, through
    // Form_Unload.
    const auto refuse = [this](const QString& message) {
        core::MsgBoite(message, TitreLettrage);
        forms::Unload(*this);
        return false;
    };
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Compte, CarLett FROM Ecritures WHERE Numero = ") + QString::number(numero), dao::dbOpenSnapshot);
    const bool trouvee = !rs.Eof();
    const QString compte = trouvee
        ? core::TexteOuVide(core::ValeurNonNulle(rs, QStringLiteral("Compte"))).trimmed()
        : QString();
    const QString code = trouvee
        ? core::TexteOuVide(core::ValeurNonNulle(rs, QStringLiteral("CarLett"))).trimmed()
        : QString();
    // Both values were copied out above, so the recordset can be closed before any of the refusals
    // returns.
    core::FermeRecordset(rs);
    if (!trouvee) return refuse(QStringLiteral("!#Ecriture non trouvée !"));
    if (compte.isEmpty()) return refuse(QStringLiteral("!#Le compte n'est pas renseigné !"));
    if (core::EstVide(core::ValeurRequete(QStringLiteral("SELECT Compte FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(compte))))
        return refuse(QStringLiteral("!#Le compte n'existe pas !"));
    if (!CompteLettrable(compte)) return refuse(QStringLiteral("!#Le compte n'est pas lettrable !"));
    m_compte = compte;
    libereCompte();
    if (!reserve(m_compte)) {
        forms::Unload(*this);
        return false;
    }
    m_compteReserve = m_compte;
    // An entry that already has a valid code opens the window on that code; otherwise the filter
    // is "N". The code field is then hidden, so the filter stays tied to the entry.
    m_filtre = CodeValide(code) ? code : QStringLiteral("N");
    Saisie(ChampCode).Text(m_filtre);
    Texte(ChampCode).Visible(false);
    Saisie(ChampCode).Visible(false);
    Init_Donnees();
    // This check has to follow the load, since only the load knows whether the period and filter
    // give any line.
    if (m_grille->CurMaxLigne() < 1) return refuse(QStringLiteral("!#Aucune écriture à lettrer n'a été trouvée."));
    montre();
    return true;
}

void frmLettrageManuel::montre()
{
    // With preference L19 at "O" the set takes the date of its latest line, so the lettering date
    // is hidden and disabled here and SetDonnee does not read it.
    m_dateDerniere = company::GetPref(QStringLiteral("L19")).trimmed().toUpper() == QLatin1String("O");
    for (auto* c : std::initializer_list<forms::Control*> { &Texte(ChampDateLettrage), &Saisie(ChampDateLettrage) }) {
        c->Visible(!m_dateDerniere);
        c->Enabled(!m_dateDerniere);
    }
    const bool liste = m_mode == 1;
    // Inverting the selection and moving to another account make sense only from the list. In mode
    // 2 the window is tied to one entry.
    for (int i : { BoutonInverser, BoutonPrecedent, BoutonSuivant })
        Bouton(i).Enabled(liste);
    majCommandes(false);
    core::OuvreFenetre(forms::Screen::ActiveForm(), *this);
    m_grille->Refresh();
    if (Saisie(ChampCode).Visible()) core::DonneFocus(Saisie(ChampCode));
    else m_grille->SetFocus();
}

// ---------------------------------------------------------------- the grid

QString frmLettrageManuel::periode() const
{
    // Joins the two date texts into one value. Compared with m_periodeChargee, it tells whether
    // the lines in the grid still match the dates on screen.
    return Saisie(ChampDebut).Text().trimmed() + u'|' + Saisie(ChampFin).Text().trimmed();
}

// Reloads the grid from the account, the period and m_filtre. The ticks and m_selection are
// dropped together, so a call made while lines are ticked loses the selection.
void frmLettrageManuel::Init_Donnees()
{
    core::AfficheStatut(QStringLiteral("Chargement données en cours..."));
    const vb::Variant debut = core::DateDuTexte(Saisie(ChampDebut).Text());
    const vb::Variant fin = core::DateDuTexte(Saisie(ChampFin).Text());
    m_grille->MajEcran(0);
    m_grille->EffaceDonnee(0, std::nullopt, true);
    m_selection = Selection();
    const dao::Database& base = core::base().DbDossier;
    // The balance in the title covers all the entries of the account, whatever the period or
    // filter. It is therefore not the total of the lines shown.
    const vb::Variant solde = core::ValeurRequete(
        QStringLiteral("SELECT Sum(%1) FROM Ecritures WHERE Compte = ").arg(core::SqlMontantSigne()) + jetsql::sqlTexte(m_compte));
    Caption(QStringLiteral("Lettrage du compte : ") + m_compte + QStringLiteral("   ")
        + session::LibelleListe(QStringLiteral("LPC"), m_compte) + QStringLiteral("   (Solde : ")
        + montantTexte(montantExact(solde)) + u')');
    // If either date is empty or unreadable no query is run, and the grid stays empty.
    if (!core::EstVide(debut) && !core::EstVide(fin)) {
        dao::Recordset rs = const_cast<dao::Database&>(base).OpenRecordset(
            RequeteManuel(m_compte, debut, fin, m_filtre), dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            // A DAO snapshot gives its full RecordCount only once the last record has been
            // reached, so the cursor goes to the end and back before the count is used.
            rs.MoveLast();
            const long total = rs.RecordCount();
            rs.MoveFirst();
            // Beyond the limit the user is told and the first MaxLignesManuel rows are still
            // loaded. The loop below stops at the same limit as the one given to the grid in
            // InitScroll.
            if (total > MaxLignesManuel) core::MsgBoite(MessagePlusDeLignes, TitreLettrage);
            int n = 0;
            int pourcent = -1;
            for (; !rs.Eof() && n < MaxLignesManuel; rs.MoveNext()) {
                ++n;
                const auto v = [&](const char* champ) { return core::ValeurChamp(rs, QString::fromLatin1(champ)); };
                m_grille->DonneeL(n, QStringLiteral("JOU"), v("Journal"));
                m_grille->DonneeL(n, QStringLiteral("REF"), v("Reference"));
                m_grille->DonneeL(n, QStringLiteral("DATE"), core::JjMmAa(v("Date")));
                m_grille->DonneeL(n, QStringLiteral("LIBM"), v("LibManu"));
                m_grille->DonneeL(n, QStringLiteral("DEBIT"), vb::Variant(montantExact(v("Debit"))));
                m_grille->DonneeL(n, QStringLiteral("CREDIT"), vb::Variant(montantExact(v("Credit"))));
                m_grille->DonneeL(n, QStringLiteral("CARLETT"), core::TexteOuVide(v("Carlett")).trimmed());
                m_grille->DonneeL(n, QStringLiteral("SELECT"), vb::Variant(0));
                m_grille->DonneeL(n, QStringLiteral("DATELETT"), core::JjMmAa(v("DateLett")));
                m_grille->DonneeL(n, QStringLiteral("TYPELETT"), core::TexteOuVide(v("TypeLett")));
                m_grille->DonneeL(n, QStringLiteral("PIECE"), v("Piece"));
                m_grille->DonneeL(n, QStringLiteral("NUMERO"), v("Numero"));
                m_grille->DonneeL(n, QStringLiteral("DEVISE"), core::TexteOuVide(v("Devise")));
                m_grille->DonneeL(n, QStringLiteral("DEVDEBIT"), vb::Variant(montantExact(v("DebitDevise"))));
                m_grille->DonneeL(
                    n, QStringLiteral("DEVCREDIT"), vb::Variant(montantExact(v("CreditDevise"))));
                // The flag is stored as text, and ligneSelection turns it back by comparing with
                // "Oui", so the two must keep the same word.
                m_grille->DonneeL(n, QStringLiteral("INOUT"), vb::CBool(v("DeviseIn")) ? QStringLiteral("Oui") : QStringLiteral("Non"));
                // The percentage is taken over the rows that will really be loaded, and the status
                // is rewritten only when it changes. With 400 rows, if the limit allows them, rows
                // 1 to 3 give 0 and row 4 gives 1, so there are at most 101 updates.
                const int p = static_cast<int>(100LL * n / std::min<long>(total, MaxLignesManuel));
                if (p != pourcent) {
                    pourcent = p;
                    core::AfficheStatut(QStringLiteral("Chargement en cours...") + QString::number(p) + QStringLiteral(" %"));
                }
            }
        }
        core::FermeRecordset(rs);
    }
    m_filtre = Saisie(ChampCode).Text().trimmed().isEmpty() && m_mode == 1 ? QString() : m_filtre;
    m_periodeChargee = periode();
    m_charge = true;
    // Opened from an entry, the window starts with that line ticked and current. If the line
    // already carries a code, bascule refuses it without a beep and only the cursor moves.
    if (m_mode == 2)
        for (int n = 1; n <= m_grille->CurMaxLigne(); ++n)
            if (static_cast<long>(core::ValNum(m_grille->DonneeL(n, QStringLiteral("NUMERO")))) == m_origine) {
                bascule(n, false);
                m_grille->CurLig(n);
                break;
            }
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    AfficheEntete();
    core::AfficheStatut(QString());
}

// Rebuilds from the grid the amounts and currency that m_selection counts, so that ticking and
// unticking a line pass the same figures.
LigneSelection frmLettrageManuel::ligneSelection(int n) const
{
    LigneSelection l;
    l.debit = montantExact(m_grille->DonneeL(n, QStringLiteral("DEBIT")));
    l.credit = montantExact(m_grille->DonneeL(n, QStringLiteral("CREDIT")));
    l.debitDevise = montantExact(m_grille->DonneeL(n, QStringLiteral("DEVDEBIT")));
    l.creditDevise = montantExact(m_grille->DonneeL(n, QStringLiteral("DEVCREDIT")));
    l.devise = core::TexteOuVide(m_grille->DonneeL(n, QStringLiteral("DEVISE"))).trimmed();
    l.deviseIn = core::TexteOuVide(m_grille->DonneeL(n, QStringLiteral("INOUT"))) == QLatin1String("Oui");
    return l;
}

// Ticks or unticks line n and returns whether anything changed. The caller must refresh the grid
// and call AfficheEntete afterwards, which lets a loop over many lines do so once.
bool frmLettrageManuel::bascule(int n, bool bip)
{
    // Two beeps mean there is no entry on this line; the single beep further down means the line
    // exists but may not change.
    if (n < 1 || n > m_grille->CurMaxLigne() || core::EstVide(m_grille->DonneeL(n, QStringLiteral("NUMERO")))) {
        if (bip) {
            core::ecran().Bip();
            core::ecran().Bip();
        }
        return false;
    }
    const bool lettree
        = !core::TexteOuVide(m_grille->DonneeL(n, QStringLiteral("CARLETT"))).trimmed().isEmpty();
    const bool choisie = core::ValNum(m_grille->DonneeL(n, QStringLiteral("SELECT"))) != 0;
    const long numero = static_cast<long>(core::ValNum(m_grille->DonneeL(n, QStringLiteral("NUMERO"))));
    // A line that already has a code cannot be ticked, and in mode 2 the entry that opened the
    // window cannot be unticked, so it stays part of the set.
    if (lettree || (choisie && m_mode == 2 && numero == m_origine)) {
        if (bip) core::ecran().Bip();
        return false;
    }
    m_grille->DonneeL(n, QStringLiteral("SELECT"), vb::Variant(choisie ? 0 : 1));
    if (choisie) {
        m_grille->DonneeL(n, QStringLiteral("TYPELETT"), QString());
        m_grille->DonneeL(n, QStringLiteral("CARLETT"), QString());
        m_grille->DonneeL(n, QStringLiteral("DATELETT"), QString());
    }
    // The line is counted with 1 when ticked and with -1 when unticked, which keeps m_selection in
    // step without going through the grid again.
    m_selection.compte(ligneSelection(n), core::dossier().MonnaieDossier, choisie ? -1 : 1);
    return true;
}

// The field shows the balance without its sign, and the caption beside it is chosen from the
// signed, unconverted balance. A converted display therefore does not alter the amount that valide
// works with.
void frmLettrageManuel::AfficheEntete()
{
    const vb::Currency solde = m_selection.solde(core::dossier().NbDecimalesDossier);
    vb::Currency affiche = vb::Currency::fromRaw(std::llabs(solde.raw()));
    // A rate of 0 or 1 means no conversion. With a rate of 2, a balance of 100.00 shows as 50.00
    // when the rate is inverse and as 200.00 otherwise, rounded to the decimals of the company
    // file.
    if (m_cours > 0 && m_cours != 1) {
        const double v = m_coursInverse ? affiche.toDouble() / m_cours : affiche.toDouble() * m_cours;
        affiche = vb::Currency::fromDouble(core::Arrondi(v, core::dossier().NbDecimalesDossier));
    }
    Saisie(ChampSolde).Text(montantTexte(affiche));
    Texte(TexteSens).Caption(LibelleSolde(solde, m_selection.nombre));
}

void frmLettrageManuel::convertisseur()
{
    // The active control is noted before the converter panel opens, so that the focus can go back
    // to it afterwards.
    forms::Control* dernier = forms::Screen::ActiveControl();
    const core::PressionConvertisseur p = core::PanneauConvertisseur(m_etatConvertisseur);
    m_etatConvertisseur = p.etat;
    m_cours = p.taux.taux;
    m_coursInverse = p.taux.inverse;
    if (m_grille) {
        // The grid receives the same rate and direction as AfficheEntete uses, so the columns and
        // the balance are converted alike.
        m_grille->TauxInverse(m_coursInverse ? -1 : 0);
        m_grille->Cours(m_cours);
        m_grille->Refresh();
    }
    AfficheEntete();
    // Focus is not returned to the Euro button itself, nor to a control that is now hidden or
    // disabled; the grid takes it in those cases.
    if (dernier && dernier != &Bouton(BoutonEuro) && dernier->Visible() && dernier->Enabled()) core::DonneFocus(*dernier);
    else if (m_grille) m_grille->SetFocus();
}

void frmLettrageManuel::InversionSelection()
{
    if (m_mode != 1) return;
    core::AfficheStatut(QStringLiteral("Traitement en cours..."));
    for (int n = 1; n <= m_grille->CurMaxLigne(); ++n)
        bascule(n, false);
    m_grille->Refresh();
    AfficheEntete();
    core::AfficheStatut(QString());
}

// ---------------------------------------------------------------- writing

bool frmLettrageManuel::SetDonnee(const std::optional<Ecart>& ecart)
{
    // Gathers the numbers of the ticked lines that have no code yet and hands them to
    // LettreEnsemble as one set of type "M". The return value says whether the set was written,
    // and m_code changes only in that case.
    core::AfficheStatut(QStringLiteral("Enregistrement des données en cours..."));
    forms::Screen::MousePointer(forms::vbHourglass);
    Ensemble e;
    e.compte = m_compte;
    e.type = QStringLiteral("M");
    for (int n = 1; n <= m_grille->CurMaxLigne(); ++n)
        if (core::ValNum(m_grille->DonneeL(n, QStringLiteral("SELECT"))) != 0
            && core::TexteOuVide(m_grille->DonneeL(n, QStringLiteral("CARLETT"))).trimmed().isEmpty())
            e.numeros << static_cast<long>(core::ValNum(m_grille->DonneeL(n, QStringLiteral("NUMERO"))));
    // With the latest-date rule the engine dates the set with its latest line.
    if (!m_dateDerniere) e.date = core::DateDuTexte(Saisie(ChampDateLettrage).Text());
    e.ecart = ecart;
    // The markers %1, %2 and %3 stand for the voucher, the journal and the reference; the text
    // goes to the engine with them still in place.
    e.attente = QStringLiteral("La pièce %1, (Journal %2, référence %3) est indisponible. Il faut la libérer afin que le traitement s'effectue.");
    e.ignorePostePropre = m_mode == 2;
    const Issue r = LettreEnsemble(e);
    if (r.fait) m_code = r.code;
    // This line is not reached if the engine throws; the handler in Bouton_Click then restores the
    // pointer.
    forms::Screen::MousePointer(forms::vbDefault);
    if (r.fait) core::AfficheStatut(QString());
    return r.fait;
}

// Checks the selection against the validation rules, settles any difference, writes the set, then
// closes or reloads. Each early return comes before the selection is reset, so the user keeps the
// ticks and can correct them.
void frmLettrageManuel::valide()
{
    const ReglesValidation regles = LitReglesValidation();
    const QString refus = RefusValidation(m_selection, regles);
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Validation"));
        return;
    }
    const vb::Currency solde = m_selection.solde(regles.decimales);
    std::optional<Ecart> ecart;
    // A set that does not balance can go on only with a compensating entry. Answer 1 is the first
    // button, "Oui"; any other answer leaves everything as it was.
    if (solde.raw() != 0) {
        if (core::MsgBoite(QStringLiteral("?#Le solde des écritures sélectionnées n'est pas égal à zéro.@Voulez-vous générer une écriture compensatrice ?"),
                QStringLiteral("Confirmation"), QStringLiteral("&Oui;+&Non"))
            != 1)
            return;
        const GenreEcart genre = ClasseEcart(m_selection);
        // The voucher window receives the side of the difference as 1 or -1 and its kind. An empty
        // result means no entry was given, and nothing is written.
        ecart = frmLettragePiece::Demande(this, solde.raw() > 0 ? 1 : -1, static_cast<int>(genre), LegendeEcart(genre));
        if (!ecart) return;
    }
    if (!SetDonnee(ecart)) return;
    m_selection = Selection();
    // From an entry line the work ends with its set, so the window closes. From the list it
    // reloads, and the account stays reserved for the next set.
    if (m_mode == 2) {
        FinForm();
        return;
    }
    Init_Donnees();
}

// Works from the code of the current line, not from the ticks. What is removed is that code on the
// account, so the other lines of the same set are concerned too.
void frmLettrageManuel::delettre()
{
    const int n = m_grille->CurLig();
    const QString code
        = n >= 1 ? core::TexteOuVide(m_grille->DonneeL(n, QStringLiteral("CARLETT"))).trimmed() : QString();
    if (code.isEmpty()) {
        core::ecran().Bip();
        return;
    }
    if (core::MsgBoite(QStringLiteral("?#Confirmez vous le délettrage du caractère '") + code + QStringLiteral("'?"),
            QStringLiteral("Confirmation"), QStringLiteral("&Oui;+&Non"))
        != 1)
        return;
    mtDLettreEcritures(m_compte, code);
    if (m_mode == 2) {
        FinForm();
        return;
    }
    Init_Donnees();
}

void frmLettrageManuel::deplaceListe(bool suivant)
{
    if (m_mode != 1 || !m_liste) {
        core::ecran().Bip();
        return;
    }
    // The account is noted before the move so that a step which lands on the same account can be
    // told apart from a real change.
    const vb::Variant avant = m_liste->GetID();
    if (suivant) m_liste->MoveNext();
    else m_liste->MovePrevious();
    // Past either end of the list the move is undone, so the list is left on a row and the window
    // keeps its account.
    if (m_liste->EOF_() || m_liste->BOF_()) {
        if (suivant) m_liste->MovePrevious();
        else m_liste->MoveNext();
        core::ecran().Bip();
        return;
    }
    const QString compte = core::TexteOuVide(m_liste->GetID()).trimmed();
    if (compte.isEmpty() || compte == core::TexteOuVide(avant).trimmed()) {
        core::ecran().Bip();
        return;
    }
    // The new account is reserved before the old one is released. If it is refused, the window
    // still holds the account it shows.
    const QString refus = ReserveCompte(compte);
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Accès impossible - Compte ") + compte);
        return;
    }
    libereCompte();
    m_compte = m_compteReserve = compte;
    Init_Donnees();
}

void frmLettrageManuel::FinForm()
{
    libereCompte();
    forms::Unload(*this);
}

// ---------------------------------------------------------------- commands and keys

void frmLettrageManuel::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter:
            FinForm();
            break;
        case BoutonValider:
            valide();
            break;
        case BoutonDelettrage:
            delettre();
            break;
        case BoutonInverser:
            InversionSelection();
            break;
        case BoutonCompl:
            m_grille->ActiveComplement();
            break;
        case BoutonPrecedent:
        case BoutonSuivant:
            deplaceListe(Index == BoutonSuivant);
            break;
        case BoutonEuro:
            convertisseur();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        // SetDonnee may have left the hourglass on when a command fails, so the pointer is
        // restored before the error is shown.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmLettrageManuel::majCommandes(bool dansGrille)
{
    // Removing a code needs the focus in the grid and a current line that has a code. Without a
    // grid n is 0, so the test stops before m_grille is used.
    Bouton(BoutonCompl).Enabled(dansGrille);
    const int n = m_grille ? m_grille->CurLig() : 0;
    Bouton(BoutonDelettrage)
        .Enabled(dansGrille && n >= 1 && n <= m_grille->CurMaxLigne()
            && !core::TexteOuVide(m_grille->DonneeL(n, QStringLiteral("CARLETT"))).trimmed().isEmpty());
}

void frmLettrageManuel::LigneGotFocus(const QString&)
{
    // The current line can change while the focus is in a field, for example during a reload, so
    // the commands follow the control that really has the focus.
    majCommandes(forms::Screen::ActiveControl() == &Saisie1);
}

bool frmLettrageManuel::LigneLostFocus(const QString&)
{
    return true;
}

void frmLettrageManuel::retourentete2(const QString&)
{
    // The code field is hidden when the window was opened from an entry, and the grid then keeps
    // the focus.
    if (Saisie(ChampCode).Visible() && Saisie(ChampCode).Enabled()) core::DonneFocus(Saisie(ChampCode));
    else m_grille->SetFocus();
}

void frmLettrageManuel::Saisie1_GotFocus()
{
    majCommandes(true);
    core::AfficheStatut(QStringLiteral("Espace = (dé)sélectionner, F2 = Valider, F8 = Délettrage"));
}

void frmLettrageManuel::Saisie_GotFocus(int Index)
{
    majCommandes(false);
    core::AfficheStatut(Index >= ChampDateLettrage ? QStringLiteral("F4 : Calendrier") : QString());
}

void frmLettrageManuel::Saisie_Sortie(int Index)
{
    try {
        // Nothing is checked when the user leaves a field by the Quit button, so a wrong value
        // does not hold up the closing.
        if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
        if (Index == ChampCode) {
            const QString valeur = Saisie(ChampCode).Text().trimmed().toUpper();
            const QString message = LettrageTestCaraLet(valeur);
            if (!message.isEmpty()) {
                core::MsgBoite(message, TitreLettrage);
                Saisie(ChampCode).Text(m_filtre);
                return;
            }
            Saisie(ChampCode).Text(valeur);
            // A changed code reloads the grid, and so does a period changed earlier. In list mode
            // this is where a new date takes effect, as leaving a date field only marks the data
            // as out of date.
            if (valeur != m_filtre || periode() != m_periodeChargee) {
                m_filtre = valeur;
                Init_Donnees();
            }
            return;
        }
        if (Index < ChampDateLettrage) return;
        const core::DossierOuvert& d = core::dossier();
        const vb::Variant v = core::DateDuTexte(Saisie(Index).Text());
        // Both ends of the open years are accepted. An empty date, or a company file without a
        // start date, counts as outside, and the field then gets back the text it had on entry.
        const bool dedans = !core::EstVide(v) && !core::EstVide(d.DateDebutExercices)
            && vb::CDate(v).serie >= vb::CDate(d.DateDebutExercices).serie && vb::CDate(v).serie <= vb::CDate(d.DateFinExercices).serie;
        if (!dedans) {
            core::MsgBoite(
                QStringLiteral("!#Vous devez choisir une date de lettrage@ dans l'exercice en cours.(")
                    + core::JjMmAa(d.DateDebutExercices) + u'-' + core::JjMmAa(d.DateFinExercices) + u')',
                QStringLiteral("Erreur saisie"));
            Saisie(Index).Text(Saisie(Index).ValeurGotFocus());
            return;
        }
        // The lettering date plays no part in the query, so changing it never calls for a reload.
        if (Index != ChampDateLettrage && periode() != m_periodeChargee) {
            m_charge = false;
            // The code field is hidden from an entry line: the new period is loaded at once.
            if (m_mode == 2) Init_Donnees();
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

bool frmLettrageManuel::toucheFenetre(int& KeyCode, int Shift)
{
    // Keys are handled here only while the grid's edit control has the focus, so a space typed in
    // a header field does not tick a line. True tells the caller that the key has been dealt with.
    if (!m_grille || forms::Screen::ActiveControl() != &Saisie1) return false;
    const bool ctrl = Shift & forms::vbCtrlMask;
    if (KeyCode == forms::vbKeySpace && Shift == 0) {
        const int n = m_grille->CurLig();
        const bool basculee = bascule(n);
        m_grille->Refresh();
        AfficheEntete();
        // The entry windows show the line just toggled.
        if (basculee)
            entry::PieceCourante(m_grille->DonneeL(n, QStringLiteral("PIECE")),
                m_grille->DonneeL(n, QStringLiteral("NUMERO")));
        return true;
    }
    // Ctrl+Alt+O: the grid's starting layout back.
    if (ctrl && (Shift & forms::vbAltMask) && (KeyCode == 'O' || KeyCode == 'o')) {
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->Refresh();
        return true;
    }
    // These keys are absorbed with a beep, so they go no further than this window.
    if (KeyCode == forms::vbKeyF7 || KeyCode == forms::vbKeyF11
        || (ctrl && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete))) {
        core::ecran().Bip();
        return true;
    }
    return false;
}

void frmLettrageManuel::Form_KeyPress(int& KeyAscii)
{
    // Setting the code to 0 cancels the character. The space was already used as a key press to
    // tick the line and must not be typed as well. KeyPreview, set in Construit, brings these
    // characters here before the control gets them.
    if (KeyAscii == forms::vbKeyEscape || KeyAscii == forms::vbKeySpace || KeyAscii == '+' || KeyAscii == '-' || KeyAscii == 16)
        KeyAscii = 0;
}

void frmLettrageManuel::Form_Unload(int&)
{
    // The order matters: the column layout is saved while the grid still exists, and the grid is
    // destroyed before the screen object it points to. The list belongs to the caller, so its
    // pointer is only forgotten.
    if (m_grille) m_grille->StockerParametrage(false);
    libereCompte();
    m_grille.reset();
    m_ecran.reset();
    m_liste = nullptr;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmLettrageManuel()
{
    // From an entry line: the caller, the line's number, and whether the opening is automatic.
    session::EnregistreOuvreur(kNomLettrageManuel, [](const QVariantList& valeurs) {
        // The number is the second value passed. If it is missing, 0 is used and goes through the
        // same lookup in mtLettreEcriture, which refuses a number that matches no entry.
        const long numero = valeurs.size() > 1 ? valeurs.at(1).toLongLong() : 0;
        frmLettrageManuel& f = forms::Nouvelle<frmLettrageManuel>();
        forms::Load(f);
        if (f.Loaded()) f.mtLettreEcriture(numero);
    });
}

} // namespace lettering
