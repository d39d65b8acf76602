/*
 * Decides the amounts of the entry grid: which amount cells may be typed, the counter-value
 * caption, the amounts of model lines and the proposed amounts. The free functions work only on
 * the values passed to them, while MontantsSaisie reads the grid cells, hands them to those
 * functions, then writes the results back and adjusts the running totals it shares with
 * m_cellules. PieceAuto lays a model into the grid and marks the block by its first line and its
 * line count; CalculeFormule and ligneModele rely on those marks until FinBloc clears the count.
 * For a foreign currency the amount is worked out in the currency columns first, and the company
 * amount is converted from it.
 */
#include "entry/montants.h"

#include "accounts/controledevise.h"
#include "accounts/formules.h"
#include "accounts/pieces.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/formule.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/calculmodele.h"
#include "entry/cellulesscroll.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"

#include <cmath>

namespace entry {

// ---------------------------------------------------------------- which amount cells may be typed

StylesLigneMontants StylesMontantsLigne(bool sansCompte, double debit, double credit, bool e40, bool deviseDossier)
{
    // Both sides start open. Without an account neither can be typed; otherwise the side holding
    // an amount stays open and the other is closed, so a debit of 100 leaves DEBIT as
    // style::Saisie and turns CREDIT to style::Affichage.
    int coteDebit = style::Saisie, coteCredit = style::Saisie;
    if (sansCompte) {
        coteDebit = coteCredit = style::Affichage;
    } else if (debit + credit != 0) {
        (debit == 0 ? coteDebit : coteCredit) = style::Affichage;
    }
    // Under E40 the company amounts of a foreign line are computed, so they are closed whatever
    // the side says. The next lambda closes the currency cells of a line in the company's currency
    // in the same way.
    const auto societe = [&](int cote) { return e40 && !deviseDossier ? style::Affichage : cote; };
    const auto devise = [&](int cote) { return deviseDossier ? style::Affichage : cote; };
    return { societe(coteDebit), devise(coteDebit), societe(coteCredit), devise(coteCredit) };
}

// ---------------------------------------------------------------- counter-value

std::optional<QString> TexteContreValeur(double montant, const QString& monnaie, const QString& devise, const vb::Variant& date)
{
    // Zero is tested before the currencies, so an erased amount gives an empty caption for any
    // currency pair, whereas std::nullopt further down means that the caption is left as it was.
    if (montant == 0) return QString();
    QString cible, suffixe;
    if (monnaie == QLatin1String("F") && devise == QLatin1String("F")) {
        cible = QStringLiteral("E");
        suffixe = QStringLiteral(" EUR");
    } else if (monnaie == QLatin1String("E") && devise == QLatin1String("E")) {
        cible = QStringLiteral("F");
        suffixe = QStringLiteral(" FRF");
    } else {
        return std::nullopt;
    }
    const vb::Currency converti = core::ConvertitMontant(montant, date, devise, cible);
    return vb::Format(vb::Variant(converti), FormatAffMontants()) + suffixe;
}

// ---------------------------------------------------------------- formulas of model lines

namespace {

    QString nombreSimple(double valeur) { return TexteNombreFormule(vb::Currency::fromDouble(valeur)); }

    double montantTva(const QString& terme, double tauxPourcent, bool tvaIncluse)
    {
        // The term goes through the formula evaluator first, so it need not be a plain number.
        return TvaMontant(core::EvalueFormule(terme), tauxPourcent, tvaIncluse).toDouble();
    }

} // namespace

// Rebuilds the formula from the pieces given by DecoupeFormule: other text is copied unchanged,
// and each reference becomes a number followed by the letter that RemplaceTvaSaisie later uses to
// tell VAT-included from VAT-excluded amounts.
QString RemplaceReferencesSaisie(const QString& formule, const ContexteFormuleSaisie& ctx)
{
    QString texte;
    for (const accounts::ElementFormule& e : accounts::DecoupeFormule(formule)) {
        if (e.genre == accounts::ElementFormule::DebutTva) {
            texte += QStringLiteral("TVA(");
            continue;
        }
        if (e.genre != accounts::ElementFormule::Ligne) {
            texte += e.texte;
            continue;
        }
        const int g = e.ligne + ctx.premiere - 1;
        const LigneFormule l = g > 0 && ctx.lireLigne ? ctx.lireLigne(g) : LigneFormule();
        if (g == 0 || l.compte.isEmpty()) {
            texte += nombreSimple(0) + u'H';
            continue;
        }
        // The credit is taken when it is not zero, else the debit, with its own sign kept: a
        // credit of 1000 and a debit of 1000 both read as 1000.
        texte += nombreSimple(l.credit != 0 ? l.credit : l.debit) + (MontantTtc(l.compte) ? u'T' : u'H');
    }
    return texte;
}

// Works on text whose references are already replaced. Each pass turns the first "TVA(...)" into a
// plain number, so the search moves on to the next one and the loop ends when none is left.
QString RemplaceTvaSaisie(const QString& texte, double tauxPourcent)
{
    QString resultat = texte;
    for (;;) {
        const qsizetype debut = resultat.indexOf(QLatin1String("TVA("));
        if (debut < 0) break;
        const qsizetype fin = resultat.indexOf(u')', debut);
        if (fin < 0) break; // refused when the model is saved: left as it stands
        QString contenu = resultat.mid(debut + 4, fin - debut - 4);
        double somme = 0;
        // Cuts the content after each letter and adds up the VAT of the terms: "1000H+500H" is
        // taken as "1000", then "+500", both VAT-excluded.
        while (!contenu.isEmpty()) {
            const bool inclus = contenu.contains(u'T');
            qsizetype lettre = contenu.indexOf(inclus ? u'T' : u'H');
            if (lettre < 0) lettre = contenu.size(); // a bare number counts as excluding VAT
            somme += montantTva(contenu.left(lettre), tauxPourcent, inclus);
            contenu = contenu.mid(lettre + 1).trimmed();
        }
        resultat.replace(debut, fin - debut + 1, nombreSimple(somme));
    }
    return resultat;
}

// SOLDE anywhere in the formula takes over completely: the rest of the formula and sensModele are
// ignored, and the side comes from MontantSolde. Any other formula keeps the model's side, even
// when its result is negative.
MontantFormuleSaisie EvalueFormuleSaisie(const QString& formule, int sensModele, const ContexteFormuleSaisie& ctx)
{
    if (formule.contains(QLatin1String("SOLDE"))) {
        const double s = core::Arrondi(ctx.totalDebit - ctx.totalCredit, ctx.decimales);
        bool negatif = false;
        // Under E90, one negative amount between the block's first line and the computed line is
        // enough for MontantSolde to be told so; the scan stops at the first one found.
        if (ctx.negatifsPermis && ctx.lireLigne) {
            for (int g = ctx.premiere; g <= ctx.ligne && !negatif; ++g) {
                const LigneFormule l = ctx.lireLigne(g);
                negatif = l.debit < 0 || l.credit < 0;
            }
        }
        const MontantCalcule solde = MontantSolde(vb::Currency::fromDouble(s), negatif);
        return { solde.sens == 1, solde.montant.toDouble() };
    }
    // The order matters: the references supply the T and H letters that the VAT step reads, and
    // the evaluator must receive text in which the VAT is already a number. The rate is rounded to
    // 2 decimals here, but to 4 in ProposeMontant.
    QString texte = RemplaceReferencesSaisie(formule, ctx);
    texte = RemplaceTvaSaisie(texte, core::Arrondi(ctx.tauxTva, 2));
    const double montant = core::Arrondi(core::EvalueFormule(texte).toDouble(), ctx.decimales);
    return { sensModele == 1, montant };
}

// ---------------------------------------------------------------- proposed amount

Proposition ProposeMontant(const ContexteProposition& ctx)
{
    // Works with one signed amount, a, in which a positive value means a credit is called for and
    // a negative one a debit. The sides are chosen only at the end.
    Proposition p;
    const double r = core::Arrondi(ctx.tauxTva, 4) / 100;
    double a = 0;
    if (r != 0 && ctx.ligne > 1) {
        // Above a 41 or 40 account the VAT is extracted from the amount: 1196 debit at 19.6 %
        // gives 1196 - 1196 / 1.196 = 196, hence a credit of 196. Above other accounts it is added
        // on: a credit of 1000 arrives as -1000 and gives +196, again a credit. After a 445
        // account a stays 0 and nothing is proposed.
        const double x = ctx.montantPrecedent;
        if (ctx.comptePrecedent.startsWith(QLatin1String("41")) || ctx.comptePrecedent.startsWith(QLatin1String("40")))
            a = core::Arrondi(x - x / (1 + r), ctx.decimales);
        else if (!ctx.comptePrecedent.startsWith(QLatin1String("445")))
            a = -(x > 0 ? 1 : x < 0 ? -1 : 0) * core::Arrondi(std::fabs(x) * r, ctx.decimales);
    } else {
        p.bip = r != 0;
        a = ctx.totalDebit - ctx.totalCredit;
    }
    // With negative totals the amount keeps the opposite side but a negative sign: totals of -100
    // debit and 0 credit give a = -100, proposed as a credit of -100, which brings both sides to
    // -100.
    const bool negatifs = ctx.totalDebit < 0 || ctx.totalCredit < 0;
    if (negatifs) {
        if (a <= 0) p.credit = a;
        else p.debit = -a;
    } else {
        if (a <= 0) p.debit = -a;
        else p.credit = a;
    }
    if (p.debit == 0) p.debit = 0; // no "-0"
    if (p.credit == 0) p.credit = 0;
    return p;
}

// ---------------------------------------------------------------- in the grid

void HoteMontants::EnteteModele(const QString&, int, const QString&) { }
void HoteMontants::ModeleInconnu() { }
void HoteMontants::DeviseEntete(const QString&) { }
void HoteMontants::PanneauModele(const QString&) { }

namespace {

    QString texteDe(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

    // A zero amount is written as empty text, so the cell shows blank rather than 0.
    vb::Variant celluleMontant(double montant) { return montant == 0 ? vb::Variant(QString()) : vb::Variant(montant); }

} // namespace

MontantsSaisie::MontantsSaisie(grid::Scroll& grille, CellulesSaisie& cellules, HoteCellules& hote, HoteMontants& hoteMontants)
    : m_grille(grille)
    , m_cellules(cellules)
    , m_hote(hote)
    , m_hoteMontants(hoteMontants)
{
}

// Defined here and not in the header, where ClsPiece is only forward-declared: the unique_ptr
// needs the complete type to delete the model.
MontantsSaisie::~MontantsSaisie() = default;

// The line's own currency cell comes first and the header's currency stands in when it is empty.
// If both are empty the line counts as being in the company's currency.
bool MontantsSaisie::ligneEnDevise(int ligne) const
{
    QString devise = texteDe(m_grille.DonneeL(ligne, colonne::Devise));
    if (devise.isEmpty()) devise = m_cellules.entete.devise;
    return !devise.isEmpty() && devise != core::dossier().MonnaieDossier;
}

LigneFormule MontantsSaisie::lireLigne(int ligne, bool devise) const
{
    // A line outside the grid reads as blank, without an account, so a formula pointing beyond the
    // last line gets 0 instead of a bad cell access.
    if (ligne < 1 || ligne > m_grille.Maxligne()) return {};
    return { texteDe(m_grille.DonneeL(ligne, colonne::Compte)),
        core::ValNum(m_grille.DonneeL(ligne, devise ? colonne::DevDeb : colonne::Debit)),
        core::ValNum(m_grille.DonneeL(ligne, devise ? colonne::DevCre : colonne::Credit)) };
}

void MontantsSaisie::StylesMontants(int ligne, const QString& colonne, double valeur)
{
    // The amount being typed is not in the cell yet, so it replaces the stored one for this
    // decision. The parameter hides nothing in "colonne::Debit": before "::" the language looks
    // only for namespaces and types.
    double d = core::ValNum(m_grille.DonneeL(ligne, colonne::Debit));
    double c = core::ValNum(m_grille.DonneeL(ligne, colonne::Credit));
    if (colonne == colonne::Debit) d = valeur;
    if (colonne == colonne::Credit) c = valeur;
    const StylesLigneMontants s
        = StylesMontantsLigne(texteDe(m_grille.DonneeL(ligne, colonne::Compte)).isEmpty(), d, c,
            m_cellules.options.active(option::E40), !ligneEnDevise(ligne));
    const std::pair<QString, int> styles[] = { { colonne::Debit, s.debit }, { colonne::DevDeb, s.devDebit },
        { colonne::Credit, s.credit }, { colonne::DevCre, s.devCredit } };
    // The grid may lack some of these columns, the currency ones for instance, so each is looked
    // up before its Style is set.
    for (const auto& [id, valeurStyle] : styles)
        if (m_grille.GetNumCol(id, false) > 0) m_grille.GetCol(id)->Style = valeurStyle;
}

void MontantsSaisie::LigneEntree(int ligne)
{
    if (m_cellules.nbLignesModele > 0 && ligne >= m_cellules.premiereLigneModele + m_cellules.nbLignesModele) {
        FinBloc();
        m_cellules.modeLigne = 0;
    }
    // Lines are numbered from 1, so 0 matches none and PropositionPermise is true again for every
    // line.
    m_ligneProposee = 0;
    StylesMontants(ligne);
}

// May be called with no block active: the marks are cleared in any case, but the panel and the REF
// format are touched only if a block was running. The model object is kept, yet modele() returns
// nullptr once the line count is 0.
void MontantsSaisie::FinBloc()
{
    const bool actif = m_cellules.nbLignesModele > 0;
    m_cellules.nbLignesModele = 0;
    m_cellules.applique = false;
    if (!actif) return;
    m_hoteMontants.PanneauModele(QString());
    if (!m_formatReference.isNull()) {
        if (auto c = m_grille.GetCol(colonne::Ref)) c->Format = m_formatReference;
        m_formatReference = QString();
    }
}

std::optional<LigneModele> MontantsSaisie::ligneModele(int ligne) const
{
    const accounts::ClsPiece* p = modele();
    const int m = ligne - m_cellules.premiereLigneModele + 1;
    if (!p || m < 1 || m > m_cellules.nbLignesModele) return std::nullopt;
    return LigneModele { p->vSens(m), p->vCmpt(m), p->vLibM(m), p->vLibA(m) };
}

void MontantsSaisie::CalculeFormule(int ligne)
{
    const accounts::ClsPiece* p = modele();
    const int m = ligne - m_cellules.premiereLigneModele + 1;
    if (!p || m < 1 || m > m_cellules.nbLignesModele) return;
    // This choice must hold for the whole computation: the totals and the lines read by the
    // formula have to come from the same set of columns, or SOLDE and "#n" would mix currencies.
    const bool devise = ligneEnDevise(ligne);
    TotauxLignes& t = m_cellules.totaux();
    ContexteFormuleSaisie ctx;
    ctx.premiere = m_cellules.premiereLigneModele;
    ctx.ligne = ligne;
    ctx.tauxTva = core::ValNum(m_grille.DonneeL(ligne, colonne::TxTva));
    ctx.totalDebit = devise ? t.devDebit : t.debit;
    ctx.totalCredit = devise ? t.devCredit : t.credit;
    ctx.negatifsPermis = m_cellules.options.active(option::E90);
    ctx.decimales = core::dossier().NbDecimalesDossier;
    ctx.lireLigne = [&](int g) { return lireLigne(g, devise); };
    const MontantFormuleSaisie r = EvalueFormuleSaisie(p->vFormule(m), p->vSens(m), ctx);

    const QString colSociete = r.debit ? colonne::Debit : colonne::Credit;
    const QString colDevise = r.debit ? colonne::DevDeb : colonne::DevCre;
    // When the amount is already in the cell nothing is written, and the line is not marked as
    // modified merely because the cursor passed through.
    if (r.montant == core::ValNum(m_grille.DonneeL(ligne, devise ? colDevise : colSociete))) return;
    if (devise) {
        m_grille.DonneeL(ligne, colDevise, r.montant);
        m_grille.DonneeL(ligne, colSociete,
            core::ConvertitMontant(r.montant, m_cellules.entete.dateEcriture, m_cellules.entete.devise,
                core::dossier().MonnaieDossier)
                .toDouble());
        (r.debit ? t.devDebit : t.devCredit) += r.montant;
    } else {
        m_grille.DonneeL(ligne, colSociete, r.montant);
    }
    (r.debit ? t.debit : t.credit) += core::ValNum(m_grille.DonneeL(ligne, colSociete));
    m_hote.AfficheTotaux();
    m_cellules.ligneModifiee = true;
}

// Replaces whatever amounts the line holds. They are taken out of the totals, the cells are
// cleared, the proposal is computed and checked against the account, and only what is accepted is
// written and added back.
void MontantsSaisie::MontantAutomatique(int ligne)
{
    const QString monnaie = core::dossier().MonnaieDossier;
    const bool devise = !m_cellules.entete.devise.isEmpty() && m_cellules.entete.devise != monnaie;
    TotauxLignes& t = m_cellules.totaux();
    // The totals must cover the other lines only, and this has to be read before the cells are
    // cleared. With totals of 1000 debit and 300 credit, the 300 being on this line, the balance
    // to propose is 1000 and not 700.
    t.debit -= core::ValNum(m_grille.DonneeL(ligne, colonne::Debit));
    t.credit -= core::ValNum(m_grille.DonneeL(ligne, colonne::Credit));
    if (devise) {
        t.devDebit -= core::ValNum(m_grille.DonneeL(ligne, colonne::DevDeb));
        t.devCredit -= core::ValNum(m_grille.DonneeL(ligne, colonne::DevCre));
    }
    for (const QString& id : { colonne::Debit, colonne::Credit, colonne::DevDeb, colonne::DevCre })
        if (m_grille.GetNumCol(id, false) > 0) m_grille.DonneeL(ligne, id, QString());

    ContexteProposition ctx;
    ctx.ligne = ligne;
    ctx.tauxTva = core::ValNum(m_grille.DonneeL(ligne, colonne::TxTva));
    if (ligne > 1) {
        const LigneFormule precedente = lireLigne(ligne - 1, devise);
        ctx.comptePrecedent = precedente.compte;
        // Signed, debit positive and credit negative, which is how ProposeMontant finds the side
        // of the line above.
        ctx.montantPrecedent = precedente.debit - precedente.credit;
    }
    ctx.totalDebit = devise ? t.devDebit : t.debit;
    ctx.totalCredit = devise ? t.devCredit : t.credit;
    ctx.decimales = core::dossier().NbDecimalesDossier;
    const Proposition p = ProposeMontant(ctx);
    if (p.bip) m_hote.Bip();

    m_cellules.ligneModifiee = true;
    double devDebit = devise ? p.debit : 0, devCredit = devise ? p.credit : 0;
    double debit = p.debit, credit = p.credit;
    if (devise) {
        // The proposal was computed in the voucher's currency; the company amounts are derived
        // from it at the voucher's date.
        const auto convertit = [&](double montant) {
            return core::ConvertitMontant(montant, m_cellules.entete.dateEcriture, m_cellules.entete.devise, monnaie).toDouble();
        };
        debit = convertit(devDebit);
        credit = convertit(devCredit);
    }
    const QString compte = texteDe(m_grille.DonneeL(ligne, colonne::Compte));
    const auto mouvementPermis = [&](int sens, double montant) {
        // The account is loaded before compte() is used, and its messages are switched on for this
        // one check only.
        m_cellules.ChargeCompte(compte);
        server::ClsCompte& c = m_cellules.compte();
        c.SetMessage(true);
        const bool ok = c.MvtOk(compte, sens, m_cellules.entete.journal, std::nullopt, montant);
        c.SetMessage(false);
        return ok;
    };
    // ProposeMontant fills at most one side, so a single check is enough. It uses the company
    // amount, and a refusal clears the currency amount too, so that both sets of columns stay in
    // step and the line is left blank.
    if (debit != 0) {
        if (!mouvementPermis(1, debit)) debit = devDebit = 0;
    } else if (credit != 0) {
        if (!mouvementPermis(-1, credit)) credit = devCredit = 0;
    }
    m_grille.DonneeL(ligne, colonne::Debit, celluleMontant(debit));
    m_grille.DonneeL(ligne, colonne::Credit, celluleMontant(credit));
    t.debit += debit;
    t.credit += credit;
    if (devise) {
        m_grille.DonneeL(ligne, colonne::DevDeb, celluleMontant(devDebit));
        m_grille.DonneeL(ligne, colonne::DevCre, celluleMontant(devCredit));
        t.devDebit += devDebit;
        t.devCredit += devCredit;
    }
    // Has to follow the writing of the cells, since the styles are worked out from the amounts
    // they now hold.
    StylesMontants(ligne);
    m_hote.AfficheTotaux();
    m_ligneProposee = ligne;
}

// ---------------------------------------------------------------- applying a model

bool MontantsSaisie::racinesAdmises(const QString& racines) const
{
    // The commas at both ends let the first and last roots match like the others. Each account is
    // shortened one character at a time until a listed root fits, alone or followed by "d" or "c":
    // with "41d,6", account 411000 is accepted at "41". One account without a root refuses the
    // whole model; lines without an account are skipped.
    const QString entourees = u',' + racines + u',';
    for (int i = 1; i <= accounts::LignesModele; ++i) {
        const QString compte = m_modele->vCmpt(i);
        if (compte.isEmpty()) continue;
        bool admis = false;
        for (qsizetype n = compte.size(); n >= 1 && !admis; --n) {
            const QString tete = u',' + compte.left(n);
            admis = entourees.contains(tete + u',') || entourees.contains(tete + u'd') || entourees.contains(tete + u'c');
        }
        if (!admis) return false;
    }
    return true;
}

bool MontantsSaisie::PieceAuto(const QString& code)
{
    // The running block ends first, even if the new model is then refused. This also puts the REF
    // column's own format back before it is saved again below; otherwise the block's temporary
    // format would be saved as the original.
    FinBloc();
    const QString cherche = code.isEmpty() ? m_dernierModele : code;
    if (cherche.isEmpty()) return false;
    m_modele = std::make_unique<accounts::ClsPiece>();
    if (!m_modele->Init(cherche, 0)) {
        m_modele.reset();
        m_hoteMontants.ModeleInconnu();
        core::MsgBoite(QStringLiteral("!#La pièce ") + cherche + QStringLiteral(" n'existe pas."),
            QStringLiteral("Pièces automatiques"));
        return false;
    }
    m_dernierModele = cherche;
    const QString devise = m_modele->vDevise();
    m_hoteMontants.EnteteModele(m_modele->vNom(), m_modele->vSimul() ? 0 : 1, devise);
    // The entry gives the franc its period (the data folder's last date), as the header and the cell do.
    if (!accounts::InitIdSaisi(devise, m_cellules.entete.dateEcriture, true, true)) return false;

    // The roots are checked only if the journal loads and lists some. This comes before any grid
    // line is touched, so a refused model leaves the lines as they were.
    server::ClsJournal journal;
    if (journal.Init(m_cellules.entete.journal, 0)) {
        journal.SetMessage(false);
        const QString racines = journal.vRacines();
        if (!racines.isEmpty() && !racinesAdmises(racines)) {
            core::MsgBoite(QStringLiteral("!#Cette pièce automatique n'est pas valide@ dans ce journal (Racines non "
                                          "autorisés). @Veuillez modifier cette pièce dans@ Initialisation/Pièces "
                                          "automatiques"));
            return false;
        }
    }
    m_hoteMontants.DeviseEntete(devise);

    int n = 0;
    for (int i = 1; i <= accounts::LignesModele; ++i)
        if (!m_modele->vCmpt(i).isEmpty() || !m_modele->vLibM(i).isEmpty() || !m_modele->vLibA(i).isEmpty()
            || !m_modele->vFormule(i).isEmpty())
            n = i;
    if (n > 0) {
        const int premiere = std::max(1, m_grille.CurLig());
        m_cellules.premiereLigneModele = premiere;
        m_cellules.nbLignesModele = n;
        // Set only while the cells are being prefilled, and cleared again right after the loop.
        m_cellules.applique = true;
        // While the block lasts F4 in the reference no longer lists the models to apply.
        if (auto c = m_grille.GetCol(colonne::Ref)) {
            m_formatReference = c->Format;
            c->Format = FormatReferenceModele;
        }
        for (int ligne = premiere; ligne < premiere + n && ligne <= m_grille.Maxligne(); ++ligne) {
            // A line already in use is not overwritten: a new one is inserted at its place. The
            // loop also stops at the grid's last line, so a long model may be laid only in part.
            if (!LigneVide(CellulesScroll(m_grille, ligne), m_cellules.options)) {
                m_grille.PositDirect(ligne);
                m_grille.Insere();
            }
            // Emptied before the prefill so that no earlier currency remains; while the cell is
            // empty, ligneEnDevise goes by the header's currency.
            m_grille.DonneeL(ligne, colonne::Devise, QString());
            for (const QString& id :
                { colonne::Compte, colonne::LibManu, colonne::Ref, colonne::Devise, colonne::Date })
                m_cellules.PreRemplitCellule(ligne, id);
        }
        m_cellules.applique = false;
        m_grille.PositDirect(premiere);
    }
    m_hoteMontants.PanneauModele(QStringLiteral("Pièce automatique ") + cherche);
    m_hote.AfficheTotaux();
    return true;
}

} // namespace entry
