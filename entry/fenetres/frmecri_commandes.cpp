// The entry window's commands: the buttons that work on the voucher or a line (note, insert and
// delete a line, consultation, the journal's preferences, VAT on encashment, the complement
// zone, the automatic vouchers) and the availability of the buttons where the focus stands.
// What they decide is entry/commandes.h.

#include "entry/fenetres/frmecri.h"

#include "accounts/pieces.h"
#include "company/fenetres/frmpreference.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/chainefenetre.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "entry/commandes.h"
#include "entry/ecrituresmaj.h"
#include "grid/scroll.h"
#include "platform/forms/execution.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/listes.h"
#include "session/rensgen.h"

namespace entry {

namespace {
    constexpr int kOptionConsultation = 53;

    QString texteCellule(grid::Scroll& g, int ligne, const QString& id)
    {
        if (g.GetNumCol(id, false) < 1) return {};
        const vb::Variant v = g.DonneeL(ligne, id);
        return core::EstVide(v) ? QString() : vb::CStr(v);
    }
    double nombreCellule(grid::Scroll& g, int ligne, const QString& id)
    {
        return g.GetNumCol(id, false) < 1 ? 0 : core::ValNum(g.DonneeL(ligne, id));
    }
    void fixeCellule(grid::Scroll& g, int ligne, const QString& id, const vb::Variant& v)
    {
        if (g.GetNumCol(id, false) >= 1) g.DonneeL(ligne, id, v);
    }
    const QString kSansDroitLigne = QStringLiteral("!#Vous n'avez pas les droits nécessaires@ pour supprimer la ligne.");
} // namespace

// Buttons whose action this file holds; false for the others.
bool frmEcri::boutonCommande(int Index)
{
    switch (Index) {
    case BoutonCompl:
        boutonComplement();
        return true;
    case BoutonFiltre:
        if (m_grille && m_grille->DansScroll()) {
            m_saisie.etat().entete.Piece = 0;
            nouvellePiece();
        }
        AffMenuPopup();
        return true;
    case BoutonPieces:
        boutonPieces();
        return true;
    case BoutonSupprPiece:
        boutonSupprimePiece();
        return true;
    case BoutonAllerA:
        choixAllerA();
        return true;
    case BoutonTotaux:
        AfficheTotaux(true, m_foyer == FoyerBande);
        retourFoyer();
        return true;
    case BoutonPreferences:
        boutonPreferences();
        return true;
    case BoutonNote:
        if (m_foyer == FoyerBande) noteBandeau();
        else boutonNote();
        return true;
    case BoutonInserer:
        boutonInsereLigne();
        return true;
    case BoutonSupprLigne:
        boutonSupprimeLigne();
        return true;
    case BoutonConsultation:
        boutonConsultation();
        return true;
    case BoutonTvaEncaissement:
        boutonTvaEncaissement();
        return true;
    case BoutonAnalytique:
    case BoutonLettrage:
    case BoutonEcheances:
        boutonLienLigne(Index);
        return true;
    default:
        return false;
    }
}

// The control of the focus home: the header field, the band or the grid's input.
forms::Control* frmEcri::controleFoyer()
{
    if (m_foyer == FoyerBande) return &PictureEnt;
    if (m_foyer == FoyerGrille) return &Saisie1;
    if (m_foyer >= 0 && Saisie.existe(m_foyer)) return &Saisie(m_foyer);
    return nullptr;
}

void frmEcri::retourFoyer()
{
    forms::Control* c = controleFoyer();
    if (c && c->Enabled() && c->Visible()) core::DonneFocus(*c);
}

// The grid's current line when it holds a stored entry with an account (or only an account).
std::optional<int> frmEcri::ligneDuBouton(bool compteSeul)
{
    if (m_foyer != FoyerGrille || !m_grille) return std::nullopt;
    const int ligne = m_grille->CurLig();
    if (texteCellule(*m_grille, ligne, colonne::Compte).isEmpty()) return std::nullopt;
    if (!compteSeul && nombreCellule(*m_grille, ligne, colonne::Numero) == 0) return std::nullopt;
    return ligne;
}

void frmEcri::boutonComplement()
{
    if (!m_grille || !m_grille->DansScroll()) return;
    HelpContextID(262);
    m_grille->ActiveComplement();
    HelpContextID(25);
}

// The automatic voucher models of the journal's type kept for this journal or for none, offered
// for a choice: the one chosen comes back to FromQorListe, which applies it. (Opened for managing
// the models, Enter would edit a model in its sheet and nothing could be applied from here.)
void frmEcri::boutonPieces()
{
    retourFoyer();
    const EtatSaisie& e = m_saisie.etat();
    OuvreListe(QStringLiteral("LPIECES"), e.typeJournal + QChar(255) + e.journal, false);
}

// The journal's entry preferences, then its options read again.
void frmEcri::boutonPreferences()
{
    const QString journal = Saisie(ChampJournal).Text().trimmed();
    forms::Control* avant = forms::Screen::ActiveControl();
    company::FrmPreference& p = forms::Nouvelle<company::FrmPreference>();
    p.ParametreName(QStringLiteral("le journal"));
    p.Parametre(journal);
    p.Affiche(this, QStringLiteral("SAISIE/AUTO"));
    core::AttendFermeture(p);
    if (!Loaded()) return;
    if (avant && avant->Enabled() && avant->Visible()) core::DonneFocus(*avant);
    EtatSaisie& e = m_saisie.etat();
    e.options = ChargeOptionsSaisie(e.journal, e.typeJournal);
    majEnteteCellules();
    if (m_grille) RafraichitColonnes(*m_grille, m_colonnes);
}

// The note of the voucher in the grid. A voucher not stored yet keeps it until its first line.
void frmEcri::boutonNote()
{
    if (m_foyer == FoyerBande) return;
    EtatSaisie& e = m_saisie.etat();
    const QString note = core::EstVide(e.entete.Note) ? QString() : vb::CStr(e.entete.Note);
    retourFoyer();
    const QString texte
        = dialogs::SaisieMemo(note, TitreNote(e.entete.Piece, e.options.active(option::E33)));
    if (!Loaded() || texte == note) return;
    e.entete.Note = texte;
    if (e.entete.Piece == 0) {
        e.enteteModifiee = true;
    } else {
        OptionsEntete o;
        o.sansControle = true;
        o.typeJournal = e.typeJournal;
        m_trace.TraceModifEntete(e.entete);
        if (!EcritEntetePiece(e.entete, &m_rsEntetes, &m_rsLignes, o)) return;
        m_saisie.LitEntete(e.entete.Piece);
        e.enteteModifiee = false;
        // The note mark of the stored lines.
        if (m_grille)
            for (int i = 1; i <= m_grille->CurMaxLigne(); ++i)
                relitLigne(i);
    }
    retourFoyer();
}

// A new line before the current one; the lines that follow take the next codes, the stored ones
// renumbered in one transaction.
void frmEcri::boutonInsereLigne()
{
    if (!m_grille) return;
    EffaceLigneEcriture(m_ligne);
    m_grille->Insere();
    const int nouvelle = m_grille->CurLig();
    QStringList codes;
    QList<long> numeros;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
        if (i == nouvelle) continue;
        codes << texteCellule(*m_grille, i, colonne::Ligne);
        numeros << static_cast<long>(nombreCellule(*m_grille, i, colonne::Numero));
    }
    const int position = nouvelle - 1;
    const QStringList nouveaux = CodesApresInsertion(codes, position);
    if (nouveaux.isEmpty()) return;
    QList<LigneRenumerotee> stockees;
    for (int k = position; k < codes.size(); ++k)
        if (numeros[k] != 0 && codes[k] != nouveaux[k - position + 1])
            stockees << LigneRenumerotee { numeros[k], codes[k], nouveaux[k - position + 1] };
    if (!RenumeroteLignes(stockees)) return;
    fixeCellule(*m_grille, nouvelle, colonne::Ligne, nouveaux[0]);
    for (int k = position; k < codes.size(); ++k)
        fixeCellule(*m_grille, nouvelle + 1 + k - position, colonne::Ligne, nouveaux[k - position + 1]);
    m_grille->Refresh(false);
}

// Deletes the current line: a stored one through the writer (its question), a line never stored
// from the grid alone; the totals follow.
void frmEcri::boutonSupprimeLigne()
{
    if (!m_grille || !m_cellules) return;
    if (!session::OptionDisponible(OptionPieceSupprimee)) {
        core::MsgBoite(kSansDroitLigne);
        return;
    }
    const int ligne = m_grille->CurLig();
    grid::Scroll& g = *m_grille;
    const long numero = static_cast<long>(nombreCellule(g, ligne, colonne::Numero));
    EtatSaisie& e = m_saisie.etat();
    if (numero != 0) {
        if (!SupprimeLigne(m_rsLignes, e.entete.Piece, texteCellule(g, ligne, colonne::Ligne), numero))
            return;
        m_trace.TraceModifLigne(m_trace.ligne, ActionSupprLigne);
        signaleAppelant();
        m_saisie.LitEntete(e.entete.Piece);
    }
    m_totaux.debit -= nombreCellule(g, ligne, colonne::Debit);
    m_totaux.credit -= nombreCellule(g, ligne, colonne::Credit);
    m_totaux.devDebit -= nombreCellule(g, ligne, colonne::DevDeb);
    m_totaux.devCredit -= nombreCellule(g, ligne, colonne::DevCre);
    m_cellules->suspendu = true;
    struct Reprise
    {
        CellulesSaisie& cellules;
        ~Reprise() { cellules.suspendu = false; }
    } reprise { *m_cellules };
    m_grille->Supprime();
    if (m_cellules->nbLignesModele > 0 && ligne >= m_cellules->premiereLigneModele
        && ligne < m_cellules->premiereLigneModele + m_cellules->nbLignesModele) {
        // The model line goes with its grid line, so that the lines below keep their own formula,
        // side, account and label.
        if (accounts::ClsPiece* modele = montants().modele())
            modele->EnleveLigneEnMemoire(ligne - m_cellules->premiereLigneModele + 1);
        --m_cellules->nbLignesModele;
    }
    m_cellules->ligneModifiee = false;
    EffaceLigneEcriture(m_ligne);
    m_cellules->LigneRetiree();
    AfficheTotaux();
}

// The account of the grid's line in the consultation window, as the journal's E36 says.
void frmEcri::boutonConsultation()
{
    if (!session::OptionAutorisee(kOptionConsultation)) {
        core::MsgBoite(QStringLiteral("!#L'accès à cette option ne@vous est pas autorisé."));
        return;
    }
    QString compte;
    if (const RangeeBandeau* r = rangeeDuBouton(true)) {
        compte = core::EstVide(r->ligne.Compte) ? QString() : vb::CStr(r->ligne.Compte);
    } else if (const std::optional<int> ligne = ligneDuBouton(true)) {
        compte = texteCellule(*m_grille, *ligne, colonne::Compte);
    }
    if (compte.isEmpty()) return;
    const QString journal = Saisie(ChampJournal).Text().trimmed();
    const Consultation c = CibleConsultation(compte, journal, company::GetPref(QStringLiteral("E36"), journal));
    retourFoyer();
    session::OuvreFenetreParNom(QStringLiteral("frmConsult"), { c.compte, c.journal });
}

// The VAT-on-encashment register of the line (a window of the VAT subsystem).
void frmEcri::boutonTvaEncaissement()
{
    const std::optional<int> ligne = ligneDuBouton(false);
    if (!ligne) return;
    grid::Scroll& g = *m_grille;
    retourFoyer();
    session::OuvreFenetreParNom(QStringLiteral("FrmTvaEnc"),
        { static_cast<int>(nombreCellule(g, *ligne, colonne::Numero)),
            texteCellule(g, *ligne, colonne::Compte), texteCellule(g, *ligne, colonne::Ref) });
}

// "&Analytiq.", "Lettrage;F3" and "Echéan.;F5" on the band's line row or the grid's stored line.
// The lettering first holds the account for manual lettering (key 41) in place of the line's own
// reservation, so that no other workstation letters it meanwhile.
void frmEcri::boutonLienLigne(int bouton)
{
    QString compte, reference, argument;
    long numero = 0;
    if (const RangeeBandeau* r = rangeeDuBouton(true)) {
        compte = core::EstVide(r->ligne.Compte) ? QString() : vb::CStr(r->ligne.Compte);
        reference = core::EstVide(r->ligne.Reference) ? QString() : vb::CStr(r->ligne.Reference);
        numero = r->ligne.Numero;
    } else if (const std::optional<int> ligne = ligneDuBouton(false)) {
        grid::Scroll& g = *m_grille;
        compte = texteCellule(g, *ligne, colonne::Compte);
        reference = texteCellule(g, *ligne, colonne::Ref);
        numero = static_cast<long>(nombreCellule(g, *ligne, colonne::Numero));
        const QString informations = texteCellule(g, *ligne, colonne::Ana);
        argument = informations.contains(QLatin1Char('G')) ? QStringLiteral("G")
            : informations.contains(QLatin1Char('E'))      ? QStringLiteral("E")
                                                            : QString();
    }
    if (compte.isEmpty() || numero == 0) return;
    retourFoyer();
    switch (bouton) {
    case BoutonAnalytique:
        AnalytiqueLigne(compte, numero);
        break;
    case BoutonEcheances:
        EcheancierLigne(compte, numero, reference, false, argument);
        break;
    case BoutonLettrage: {
        const QString refus = company::VerrouEnregistrement(OptionCompteLettre, compte, { QString::number(OptionCompteLettre) });
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("Accès compte ") + compte + QStringLiteral(" refusé"));
            return;
        }
        if (m_cellules) m_cellules->LibereCompteReserve();
        LettrageLigne(compte, numero);
        session::LibereOptionContexte(OptionCompteLettre, compte);
        break;
    }
    default:
        break;
    }
}

// The buttons available where the focus stands; the shortcut accounts close outside the grid.
void frmEcri::etatBoutons()
{
    // Not while the window goes: its buttons may already be gone.
    if (!estActive()) return;
    const EtatSaisie& e = m_saisie.etat();
    ContexteBoutons ctx;
    forms::Control* actif = forms::Screen::ActiveControl();
    const bool dansGrille = m_grille && m_grille->DansScroll();
    if (dansGrille) ctx.zone = ZoneFocus::Grille;
    else if (actif == &PictureEnt) ctx.zone = ZoneFocus::Bande;
    else if (actif == &Saisie(ChampJournal) || actif == &Saisie(ChampMois)) ctx.zone = ZoneFocus::Entete;
    else if (actif == &Saisie(ChampLibelle) || actif == &Saisie(ChampDate) || actif == &Saisie(ChampDevise))
        ctx.zone = ZoneFocus::Champs;
    ctx.verrouille = e.pieceUnique;
    ctx.nouvelle = e.entete.Piece == 0;
    ctx.modeleEnCours = m_cellules && m_cellules->nbLignesModele > 0;
    ctx.lienFinancier = company::etatFinancier().LienFinancierDefini;
    // The company's VAT-on-encashment option, loaded at its opening and kept by the VAT settings.
    ctx.encaissement = session::etatSociete().FlEnc;
    for (const auto& [bouton, actifBouton] : DisponibiliteBoutons(ctx)) {
        // A line whose account another workstation holds keeps its account's buttons off.
        const bool compte = bouton == BoutonAnalytique || bouton == BoutonLettrage || bouton == BoutonConsultation
            || bouton == BoutonEcheances;
        if (Bouton.existe(bouton)) Bouton(bouton).Enabled(actifBouton && !(compte && m_ligneVerrouillee));
    }
    if (!dansGrille) FermeGrilleComptes();
}

} // namespace entry
