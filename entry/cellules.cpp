// The cells of the voucher entry grid: entering a cell, leaving it.

#include "entry/cellules.h"

#include "accounts/controledevise.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/reference.h"
#include "entry/voisinsecritures.h"
#include "grid/colonne.h"
#include "grid/scroll.h"
#include "platform/vb/touches.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/acces.h"

namespace entry {

using namespace colonne;

namespace {

    // The task-registry option of the account of the current entry line, and the options whose
    // reservation of the same account conflicts with it (lettering, reconciliation, statement).
    constexpr int OptionCompteLigne = 130;
    const QStringList kOptionsLieesCompte = { QStringLiteral("41"), QStringLiteral("46"), QStringLiteral("47") };

    // Help topics of the window.
    constexpr long AideDevise = 261;
    constexpr long AideSaisie = 25;

    const QString kOuiNon = QStringLiteral("&Oui;&Non");

    // Keys and shift states of the entry field.
    using namespace vb::touches;
    constexpr int Oui = 1;

    // Null and Empty both read as "", so an unset cell and an emptied one compare as equal.
    QString texteDe(const vb::Variant& v) { return vb::IsNull(v) || vb::IsEmpty(v) ? QString() : vb::CStr(v); }

    bool estCote(const QString& liste, const QString& prefixe, QChar lettre)
    {
        // The comma in front anchors the root at its start: in ",40c," the search for ",0c" finds
        // nothing.
        return liste.contains(QStringLiteral(",") + prefixe + lettre);
    }

} // namespace

// ---------------------------------------------------------------- side of the line, status text

Cote CoteLigne(int sensModele, const QString& racines, const QString& compte, int attribut, const QString& typeJournal)
{
    // The model's side comes before the roots, and the roots before the account's attributes; 0
    // means that the model imposes none.
    if (sensModele == 1) return Cote::Debit;
    if (sensModele == -1) return Cote::Credit;
    QString liste = QStringLiteral(",") + racines + QStringLiteral(",");
    liste.remove(u' ');
    // The longest root wins: with "6d,607c", account 607100 is tried as 607100, 60710, 6071, then
    // 607, which gives credit before 6 could give debit.
    for (int n = compte.size(); n >= 1; --n) {
        const QString prefixe = compte.left(n);
        if (estCote(liste, prefixe, u'd')) return Cote::Debit;
        if (estCote(liste, prefixe, u'c')) return Cote::Credit;
    }
    // Credit in a journal of the type named, debit in the others. The attribute bits are tested in
    // order, so an account carrying several follows the first one that matches.
    const auto credit = [&](const char* type) { return typeJournal == QLatin1String(type) ? Cote::Credit : Cote::Debit; };
    if (attribut & server::ClsCompte::BitFournisseur) return credit("A");
    if (attribut & server::ClsCompte::BitClient) return credit("T");
    if (attribut & server::ClsCompte::BitTva) return credit("V");
    if (attribut & server::ClsCompte::BitTresorerie) return credit("A");
    if (attribut & server::ClsCompte::BitAnalytique) {
        if (typeJournal == QLatin1String("V")) return Cote::Credit;
        if (typeJournal == QLatin1String("T") && compte.startsWith(u'7')) return Cote::Credit;
    }
    return Cote::Debit;
}

QString TexteStatut(const QString& colonne, int ligne, bool enteteSaisie)
{
    QString partieColonne = QStringLiteral(";");
    QString partieLigne;
    if (ligne > 1) partieLigne = QStringLiteral(" ; Ctrl+L : Copie donnée ligne Précédente ; Ctrl+Entrée : Ligne automatique");
    if (colonne == Ref) {
        partieColonne = QStringLiteral("; F11 : Dernière Référence ; F4 : Liste des pièces automatiques ");
    } else if (colonne == Compte) {
        partieColonne = QStringLiteral("; F4 : Recherche ; F7 : Accès fiche");
    } else if (colonne == Devise) {
        partieColonne = QStringLiteral("; F4 : Recherche ");
    } else if (colonne == Date) {
        partieColonne = QStringLiteral("; F4 : Calendrier ");
    } else if (colonne == LibManu) {
        partieColonne = QStringLiteral("; F4: Libellé automatique, Ctrl+D: Ajoute Désignation compte, Ctrl+T: Ajoute nom Tiers");
        if (ligne == 1 && enteteSaisie) partieLigne = QStringLiteral(", Ctrl+L : Libellé pièce");
    } else if (estMontant(colonne) && ligne > 1) {
        partieColonne = QStringLiteral("; CTRL+M: (re)calcul du Montant ");
    }
    return QStringLiteral("Esc : Retour ") + partieColonne + partieLigne;
}

// ---------------------------------------------------------------- the window's defaults

bool HoteCellules::ChangeDevisePiece(const QString&) { return true; }
// A check that the window does not override accepts, so the cell can be left.
bool HoteCellules::DateJourValide(int) { return true; }
bool HoteCellules::ControleReferenceLettrage(int) { return true; }
bool HoteCellules::ControleAnteriorite(int, const QString&) { return true; }
bool HoteCellules::ControleFinancier(int, const QString&, const QString&, double, double) { return true; }
bool HoteCellules::DelettreCode(const QString& code, const QString& compte)
{
    // A false answer makes reserveCompte and controleMontant put the old value back in the cell.
    return servicesEcritures().DelettreCode(code, compte);
}
void HoteCellules::StylesMontants(int) { }
void HoteCellules::CalculeFormule(int) { }
void HoteCellules::MontantAutomatique(int) { }
bool HoteCellules::PropositionMontant(int) { return true; }
void HoteCellules::AfficheStatut(const QString&) { }
void HoteCellules::AfficheTotaux() { }
void HoteCellules::AfficheGrilleComptes() { }
void HoteCellules::FermeGrilleComptes() { }
void HoteCellules::AfficheContreValeur(int, const QString&) { }
void HoteCellules::CacheContreValeur() { }
void HoteCellules::AideFenetre(long) { }
void HoteCellules::SelectionneSaisie() { }
void HoteCellules::LibellePiece(const QString&) { }
QString HoteCellules::InformationsLigne(int) { return {}; }
// Without a model line the callers keep the cell as it is or go on with the ordinary rules.
std::optional<LigneModele> HoteCellules::ligneModele(int) { return std::nullopt; }
QString HoteCellules::LibelleCode(const QString&, const QString&) { return {}; }
void HoteCellules::Bip() { core::ecran().Bip(); }
std::optional<QString> HoteCellules::OuvreFicheListe(const QString&) { return std::nullopt; }
void HoteCellules::OuvreListe(const QString&, const QString&, bool) { }
void HoteCellules::ToucheFenetre(int) { }
void HoteCellules::StylesMontantsSaisie(const QString&, double) { }
void HoteCellules::TexteControleActif(const QString&) { }
void HoteCellules::Calendrier() { }

// ---------------------------------------------------------------- state

CellulesSaisie::CellulesSaisie(grid::Scroll& grille, HoteCellules& hote)
    : m_grille(grille)
    , m_hote(hote)
{
}

CellulesSaisie::~CellulesSaisie() = default;

server::ClsCompte& CellulesSaisie::compte()
{
    // Created at first use and silent, so that lookups made during a prefill show no message.
    // mouvementPermis turns messages on around its check and off again.
    if (!m_compte) {
        m_compte = std::make_unique<server::ClsCompte>();
        m_compte->SetMessage(false);
    }
    return *m_compte;
}

bool CellulesSaisie::ChargeCompte(const QString& numero, bool force)
{
    server::ClsCompte& c = compte();
    // The account held is not read again for the same number unless `force` is set. On failure the
    // object is replaced, not just emptied, so a reference obtained from compte() before this call
    // may dangle: take it afterwards, as prerempliCompte does.
    if (!force && !numero.isEmpty() && c.vCompte() == numero) return true;
    if (numero.isEmpty() || !c.Init(numero, 0)) {
        // Nothing held: the prefill writes an empty name.
        m_compte = std::make_unique<server::ClsCompte>();
        m_compte->SetMessage(false);
        return false;
    }
    return true;
}

void CellulesSaisie::LibereCompteReserve()
{
    // The field is emptied with the release, so a second call does nothing.
    if (compteReserve.isEmpty()) return;
    session::LibereOptionContexte(OptionCompteLigne, compteReserve);
    compteReserve.clear();
}

vb::Variant& CellulesSaisie::entree(const QString& c)
{
    // The value a cell had when it was entered. The four amount columns have a slot of their own
    // because a line's amounts change together; the other columns share m_entree, which is
    // therefore meaningful just for the cell being edited.
    if (c == Debit) return m_entreeDebit;
    if (c == Credit) return m_entreeCredit;
    if (c == DevDeb) return m_entreeDevDebit;
    if (c == DevCre) return m_entreeDevCredit;
    return m_entree;
}

void CellulesSaisie::GrilleVidee()
{
    for (const QString& c : { Compte, Debit, Credit, DevDeb, DevCre })
        entree(c) = vb::Variant(QString());
    m_designationEntree.clear();
    m_colonneQuittee.clear();
    m_ligneQuittee = 0;
}

void CellulesSaisie::LigneRetiree()
{
    // The slots still describe the line that went. They are emptied, then the current cell is read
    // again, so that memeCellule compares it with what it now holds.
    for (const QString& c : { Compte, Debit, Credit, DevDeb, DevCre })
        entree(c) = vb::Variant(QString());
    const QString c = m_grille.Curcol();
    if (!c.isEmpty()) entree(c) = m_grille.Donnee(c);
}

vb::Variant CellulesSaisie::valeurEntree(const QString& c) const
{
    // entree() is not const because it hands out the slot itself; here the slot is copied and
    // nothing changes.
    return const_cast<CellulesSaisie*>(this)->entree(c);
}

void CellulesSaisie::fixe(int ligne, const QString& c, const vb::Variant& valeur)
{
    // Writes a prefilled value and keeps the one before it as the entry value, so that the prefill
    // counts as a change when the cell is left. With the same text already there, neither the cell
    // nor the flags are touched.
    const vb::Variant avant = m_grille.DonneeL(ligne, c);
    if (texteDe(avant) == texteDe(valeur)) return;
    celluleModifiee = true;
    entree(c) = avant;
    m_grille.DonneeL(ligne, c, valeur);
    ligneModifiee = true;
}

// Undoes what was typed. The refusals of the leaving routines go through here before they answer
// false.
void CellulesSaisie::rend(int ligne, const QString& c) { m_grille.DonneeL(ligne, c, entree(c)); }

// ---------------------------------------------------------------- prefill

bool CellulesSaisie::PreRemplitCellule(int ligne, const QString& c, bool sans)
{
    // The answer says whether the cell has a value the cursor may pass over, which
    // deplaceSurCellule acts on. With `sans`, the reference and the label are left alone, and the
    // account takes nothing from the model but still refreshes the cells that depend on it.
    if (c == Date) return prerempliDateDevise(ligne, c, entete.date);
    if (c == Devise) return prerempliDateDevise(ligne, c, entete.devise);
    if (c == Ref) return prerempliRef(ligne, sans);
    if (c == Compte) return prerempliCompte(ligne, sans);
    if (c == LibManu) return prerempliLibelle(ligne, sans);
    if (estMontant(c)) return prerempliMontant(ligne);
    return false;
}

bool CellulesSaisie::prerempliDateDevise(int ligne, const QString& c, const QString& valeurEntete)
{
    bool r = true;
    // A value already in the cell is kept. When the cell and the header are both empty the answer
    // is false, so the cursor stops for the user to type.
    if (texteDe(m_grille.DonneeL(ligne, c)).isEmpty()) {
        fixe(ligne, c, valeurEntete);
        r = !valeurEntete.isEmpty();
    }
    // The first line of an applied model stops in them.
    return r && !(ligne == 1 && blocModele());
}

bool CellulesSaisie::prerempliRef(int ligne, bool sans)
{
    if (sans) return false;
    // The header's reference comes first, except under numbering 'M'. The line above is asked
    // next, and just when the cell is still empty, so it does not replace the header's.
    if (texteDe(m_grille.DonneeL(ligne, Ref)).isEmpty() && entete.numerotation != u'M')
        fixe(ligne, Ref, entete.referencePiece);
    if (texteDe(m_grille.DonneeL(ligne, Ref)).isEmpty() && ligne > 1
        && (blocModele() || options.active(option::EREF) || modeLigne == 2))
        fixe(ligne, Ref, m_grille.DonneeL(ligne - 1, Ref));
    return !texteDe(m_grille.DonneeL(ligne, Ref)).isEmpty();
}

bool CellulesSaisie::prerempliCompte(int ligne, bool sans)
{
    if (texteDe(m_grille.DonneeL(ligne, Compte)).isEmpty() && !sans && blocModele()) {
        if (const auto m = m_hote.ligneModele(ligne)) fixe(ligne, Compte, m->compte);
    }
    const QString numero = texteDe(m_grille.DonneeL(ligne, Compte));
    bool r = false;
    if (!numero.isEmpty()) {
        r = true;
        ChargeCompte(numero);
        server::ClsCompte& c = compte();
        // The last customer or supplier met is remembered for the lines that follow: an expense
        // line after a supplier line can then take the supplier's name as its label, and Ctrl+T
        // can append it.
        if (c.vAttribut() & (server::ClsCompte::BitClient | server::ClsCompte::BitFournisseur)) nomTiers = c.vNom();
        const QString libelle = texteDe(m_grille.DonneeL(ligne, LibManu));
        // m_designationEntree is the name read when the cursor entered the account cell. A label
        // that differs from it was not copied from that account and stays as it is.
        if (options.modeLibelle == u'L' && !libelle.isEmpty() && libelle == m_designationEntree) {
            // The label still shows the previous account's name: it follows the account.
            if (ligne == 1 && !options.active(option::EENT) && entete.libelle == m_designationEntree) {
                entete.libelle = c.vNom();
                m_hote.LibellePiece(c.vNom());
                enteteModifiee = true;
            }
            // Written straight to the grid: fixe() would put the old label in the entry slot,
            // which at this point holds the old account, and the two columns share that slot.
            m_grille.DonneeL(ligne, LibManu, c.vNom());
        }
        m_grille.DonneeL(ligne, DesCompte, c.vNom());
        m_grille.DonneeL(ligne, TxTva, c.vTva());
        // Unlike the name and the rate, a unit already on the line is not replaced by the
        // account's.
        if (texteDe(m_grille.DonneeL(ligne, Uni)).isEmpty()) m_grille.DonneeL(ligne, Uni, c.vUnit());
        FlEnc = c.option(server::ClsCompte::CEnc);
        m_suitQuantites = c.option(server::ClsCompte::SQte);
    } else {
        m_grille.DonneeL(ligne, DesCompte, QString());
        m_grille.DonneeL(ligne, TxTva, 0.0);
        FlEnc = false;
        m_suitQuantites = false;
    }
    if (options.active(option::E91)) {
        // The style belongs to the column and not to the line, so quantity and unit are open or
        // closed according to the last account prefilled, whichever line it is on.
        for (const QString& id : { Qte, Uni })
            for (int i = 1; i <= m_grille.NbCol(); ++i)
                if (const auto col = m_grille.colonne(i); col && col->Identifiant == id)
                    col->Style = m_suitQuantites ? style::Saisie : style::Affichage;
    }
    m_hote.StylesMontants(ligne);
    return r;
}

bool CellulesSaisie::prerempliLibelle(int ligne, bool sans)
{
    if (sans) return false;
    if (!texteDe(m_grille.DonneeL(ligne, LibManu)).isEmpty()) return true;
    // An applied model whose labels were not asked for blocks both sources below, the model's own
    // and the ordinary one; the cell then stays empty.
    const bool libellesPermis = !(applique && !libellesModele);
    bool depuisCodes = false;
    if (blocModele() && libellesPermis) {
        if (const auto m = m_hote.ligneModele(ligne)) {
            QString libelle;
            if (m->libelleManuel == QLatin1String("IDEM") && ligne > 1) {
                libelle = texteDe(m_grille.DonneeL(ligne - 1, LibManu));
            } else {
                if (!m->libelleAuto.isEmpty())
                    libelle = m_hote.LibelleCode(QStringLiteral("LLIBAUTO"), m->libelleAuto) + QStringLiteral(" ");
                if (!m->libelleManuel.isEmpty() && m->libelleManuel != QLatin1String("IDEM")) libelle += m->libelleManuel;
                // A label composed from the model's codes is filled in, yet the method answers
                // false, so the cursor stops on it and the user can complete it. One repeated from
                // the line above is passed over.
                depuisCodes = true;
            }
            fixe(ligne, LibManu, libelle);
        }
    }
    if (texteDe(m_grille.DonneeL(ligne, LibManu)).isEmpty() && libellesPermis) {
        QString libelle;
        const QChar mode = options.modeLibelle;
        if (mode == u'P') {
            if (ligne == 1 && !blocModele()) libelle = entete.libelle;
            else if (ligne > 1) libelle = texteDe(m_grille.DonneeL(ligne - 1, LibManu));
        } else if (mode == u'L') {
            ChargeCompte(texteDe(m_grille.DonneeL(ligne, Compte)));
            libelle = compte().vNom();
        } else if (mode == u'T') {
            if (modeLigne == 2 && ligne > 1) libelle = texteDe(m_grille.DonneeL(ligne - 1, LibManu));
        } else {
            libelle = nomTiers;
        }
        // An empty proposal changes nothing, since fixe() finds the same text in the cell.
        fixe(ligne, LibManu, libelle);
    }
    return !texteDe(m_grille.DonneeL(ligne, LibManu)).isEmpty() && !depuisCodes;
}

bool CellulesSaisie::prerempliMontant(int ligne)
{
    const auto sommes = [&] {
        return std::pair { core::ValNum(m_grille.DonneeL(ligne, Debit)) + core::ValNum(m_grille.DonneeL(ligne, Credit)),
            core::ValNum(m_grille.DonneeL(ligne, DevDeb)) + core::ValNum(m_grille.DonneeL(ligne, DevCre)) };
    };
    auto [montant, devise] = sommes();
    // An amount already on the line, in either currency, is kept: the computation starts when both
    // sums are zero.
    if (montant == 0 && devise == 0) {
        if (blocModele())
            m_hote.CalculeFormule(ligne);
        else if ((options.active(option::E22) || modeLigne == 2) && m_hote.PropositionMontant(ligne))
            m_hote.MontantAutomatique(ligne);
        // The host writes its result into the grid, so the sums are read again to know whether an
        // amount came out.
        std::tie(montant, devise) = sommes();
    }
    return montant != 0 || devise != 0;
}

// ---------------------------------------------------------------- entering a cell

void CellulesSaisie::CelluleGotFocus()
{
    const int ligne = m_grille.CurLig();
    const QString c = m_grille.Curcol();
    if (suspendu) return;
    // The prefill runs before the moves, because its answer decides whether the cursor stays, and
    // before the entry value is taken, because it may already have set it.
    const bool r = PreRemplitCellule(ligne, c);
    // When fixe() changed the cell it kept the value from before. Reading the cell here would
    // replace it with the prefilled one, memeCellule would find no change at leaving, and the
    // checks would be skipped.
    if (celluleModifiee)
        celluleModifiee = false;
    else
        entree(c) = m_grille.Donnee(c);
    const int cause = m_grille.Cause();
    // Just the forward and downward moves pass over filled cells; arriving in another way keeps
    // the cursor here, so a prefilled cell can still be corrected. After a move, the status and
    // the panels are not shown for the cell passed.
    if ((cause == grid::deplacement::Suivante || cause == grid::deplacement::Bas) && deplaceSurCellule(ligne, c, r)) return;

    m_hote.AfficheStatut(TexteStatut(c, ligne, options.active(option::EENT)));
    if (estMontant(c)) {
        m_hote.AfficheContreValeur(ligne, c);
    } else {
        m_hote.CacheContreValeur();
        if (c == Compte) {
            // Kept before the user types: prerempliCompte later recognises by it a label that was
            // this account's name.
            m_designationEntree = texteDe(m_grille.DonneeL(ligne, DesCompte));
            m_hote.AfficheGrilleComptes();
        } else if (c == Devise) {
            m_hote.AideFenetre(AideDevise);
        }
    }
    // The account list stays open while the cursor is in the account cell, so it is closed on
    // arriving in another column.
    if (c != Compte) {
        m_hote.FermeGrilleComptes();
        m_hote.SelectionneSaisie();
    }
}

// The moves made on entering a cell by the forward or downward move; true when the routine ends.
bool CellulesSaisie::deplaceSurCellule(int ligne, const QString& c, bool r)
{
    const auto avance = [&] {
        m_grille.Deplacement(grid::deplacement::Suivante);
        return true;
    };
    const bool enDevise = texteDe(m_grille.DonneeL(ligne, Devise)) != core::dossier().MonnaieDossier;
    if (r) {
        if (blocModele() || modeLigne == 2) {
            // Outside a model this is line mode 2, and a filled cell is passed. In a model the
            // cursor still goes to the amount, and so it does from the label outside mode 2: both
            // go on below to the side that carries it, in the columns of the line's currency.
            if (!blocModele() || (!estMontant(c) && (modeLigne == 2 || c != LibManu))) return avance();
            if (enDevise)
                deplaceVersCote(ligne, c, DevDeb, DevCre);
            else
                deplaceVersCote(ligne, c, Debit, Credit);
            return true;
        }
        if (modeLigne == 1 && gaucheDevDebit != 0 && gaucheDevCredit != 0 && !options.active(option::E40) && enDevise) {
            // Of the two debit columns the one further to the right is passed, and likewise for
            // credit. With DevDeb at 300 and Debit at 400, the amount is typed in DevDeb and
            // quitteMontantDevise has already filled Debit.
            const bool passe = (c == Debit && gaucheDevDebit < gaucheDebit) || (c == DevDeb && gaucheDebit < gaucheDevDebit)
                || (c == Credit && gaucheDevCredit < gaucheCredit) || (c == DevCre && gaucheCredit < gaucheDevCredit);
            return passe && avance();
        }
        if (c == DevDeb || c == DevCre) return deplaceVersCote(ligne, c, DevDeb, DevCre);
        if (c == Debit || c == Credit) return deplaceVersCote(ligne, c, Debit, Credit);
        return false;
    }
    // An empty debit cell need not be visited when the line belongs on the credit side.
    if ((c == Debit || c == DevDeb) && (blocModele() || modeLigne != 0)) {
        const QString colCredit = c == Debit ? Credit : DevCre;
        const int gd = c == Debit ? gaucheDebit : gaucheDevDebit;
        const int gc = c == Debit ? gaucheCredit : gaucheDevCredit;
        const int cause = m_grille.Cause();
        // The jump is made when debit stands to the left of credit; in the reverse layout the
        // cursor has already gone through credit. A downward move jumps in a model, and elsewhere
        // stays in its column.
        if (gd < gc && (cause == grid::deplacement::Suivante || (cause == grid::deplacement::Bas && blocModele()))) {
            // 0 leaves the choice to the roots and the account's attributes; a model line can
            // impose its side.
            int sens = 0;
            if (blocModele())
                if (const auto m = m_hote.ligneModele(ligne)) sens = m->sens;
            const QString numero = texteDe(m_grille.DonneeL(ligne, Compte));
            ChargeCompte(numero);
            if (CoteLigne(sens, entete.racines, numero, compte().vAttribut(), entete.typeJournal) == Cote::Credit) {
                m_grille.MoveCellule(ligne, colCredit);
                return true;
            }
        }
    }
    return false;
}

// To the side of the line that carries its amount; true when the cursor moved.
bool CellulesSaisie::deplaceVersCote(int ligne, const QString& c, const QString& debit, const QString& credit)
{
    const double d = core::ValNum(m_grille.DonneeL(ligne, debit));
    const double k = core::ValNum(m_grille.DonneeL(ligne, credit));
    // With no amount on either side there is nothing to choose from, and the cursor stays where it
    // is.
    if (d == 0 && k == 0) return false;
    // An amount on the debit side wins when both sides carry one.
    const QString cible = d == 0 ? credit : debit;
    if (c == cible) return false;
    // Coming forward from the side that carries the amount: the other side is passed over, or
    // the cursor would go back to where it came from and never leave the line.
    if (cible == m_colonneQuittee && ligne == m_ligneQuittee) {
        m_grille.Deplacement(grid::deplacement::Suivante);
        return true;
    }
    m_grille.MoveCellule(ligne, cible);
    return true;
}

// ---------------------------------------------------------------- leaving a cell

bool CellulesSaisie::memeCellule(int ligne, const QString& c) const
{
    const vb::Variant cellule = m_grille.DonneeL(ligne, c);
    const vb::Variant e = valeurEntree(c);
    // Compared as numbers, so two ways of writing the same amount do not count as a change.
    if (estMontant(c)) return core::ValNum(cellule) == core::ValNum(e);
    // One or two characters are a day alone: "5" and "05" are the same day, though their texts
    // differ.
    if (c == Date && texteDe(cellule).size() <= 2) return core::ValNum(cellule) == core::ValNum(e);
    return texteDe(cellule) == texteDe(e);
}

bool CellulesSaisie::CelluleLostFocus(const QString& erreurSaisie, bool versQuitter)
{
    const int ligne = m_grille.CurLig();
    const QString c = m_grille.Curcol();
    m_hote.CacheContreValeur();
    if (suspendu) return true;
    // Quitting from a line with no account and no amount passes without checks or messages, so an
    // unused last line does not hold the user back. Nothing is recorded for the cell either.
    if (versQuitter && texteDe(m_grille.DonneeL(ligne, Compte)).isEmpty()
        && core::ValNum(m_grille.DonneeL(ligne, Debit)) + core::ValNum(m_grille.DonneeL(ligne, Credit)) == 0)
        return true;
    // The text could not be read as a value of the column, so the old value returns before the
    // message and no other check runs on it.
    if (!erreurSaisie.isEmpty()) {
        rend(ligne, c);
        core::MsgBoite(erreurSaisie, QStringLiteral("Erreur saisie"));
        return false;
    }
    bool ok = true;
    if (c == Date) {
        ok = quitteDate(ligne);
    } else if (c == Devise) {
        ok = quitteDevise(ligne);
    } else if (c == LibManu) {
        quitteLibelle(ligne);
    } else if (c == Ref) {
        // An unchanged cell skips its checks, here as for the account and the amounts; otherwise
        // merely passing through would repeat the questions about lettering or reconciliation.
        ok = memeCellule(ligne, c) || quitteRef(ligne);
    } else if (c == Compte) {
        if (ligne == 1) enteteModifiee = true;
        ok = memeCellule(ligne, c) || quitteCompte(ligne);
        m_hote.AfficheTotaux();
        m_hote.FermeGrilleComptes();
    } else if (c == Debit || c == Credit) {
        ok = memeCellule(ligne, c) || quitteMontant(ligne, c);
    } else if (c == DevDeb || c == DevCre) {
        ok = memeCellule(ligne, c) || quitteMontantDevise(ligne, c);
    }
    if (!ok) return false;
    // Must come before the entry value is renewed below, after which the comparison would find no
    // difference.
    if (!remplissageEntete && !memeCellule(ligne, c)) ligneModifiee = true;
    entree(c) = m_grille.DonneeL(ligne, c);
    // deplaceVersCote reads this to tell a cursor coming from the amount's own side, which it must
    // not send back there.
    m_colonneQuittee = c;
    m_ligneQuittee = ligne;
    return true;
}

bool CellulesSaisie::quitteDate(int ligne)
{
    // The window judges the day and a refusal restores the date, so a date it rejects does not
    // remain in the grid.
    if (m_hote.DateJourValide(ligne)) return true;
    rend(ligne, Date);
    return false;
}

bool CellulesSaisie::quitteDevise(int ligne)
{
    m_hote.AideFenetre(AideSaisie);
    const QString devise = texteDe(m_grille.DonneeL(ligne, Devise));
    // Compared with the voucher's currency, not with the entry value: what matters is whether the
    // voucher as a whole has to change.
    if (devise == entete.devise) return true;
    if (!accounts::InitIdSaisi(devise, entete.dateEcriture, true, true) || !m_hote.ChangeDevisePiece(devise)) {
        rend(ligne, Devise);
        return false;
    }
    // Set once both checks have accepted, because the amount conversions read the currency from
    // here.
    entete.devise = devise;
    return true;
}

void CellulesSaisie::quitteLibelle(int ligne)
{
    const QString libelle = texteDe(m_grille.DonneeL(ligne, LibManu));
    if (!options.active(option::EENT) && ligne == 1) {
        entete.libelle = libelle;
        m_hote.LibellePiece(libelle);
    }
    if (!memeCellule(ligne, LibManu)) {
        ligneModifiee = true;
        if (ligne == 1) enteteModifiee = true;
    }
}

bool CellulesSaisie::quitteRef(int ligne)
{
    // A line split into due dates keeps its reference; refused before anything changes.
    if (m_hote.InformationsLigne(ligne).contains(u'E')) {
        core::MsgBoite(QStringLiteral("!#Cette écriture possède une répartition de l'échéancier.@ Vous ne pouvez pas "
                                      "modifier la référence."),
            QStringLiteral("Traitement non autorisé"));
        rend(ligne, Ref);
        return false;
    }
    const QString reference = texteDe(m_grille.DonneeL(ligne, Ref));
    // Emptying the reference is accepted without these two checks.
    if (!reference.isEmpty() && (!m_hote.ControleReferenceLettrage(ligne) || !m_hote.ControleAnteriorite(ligne, reference))) {
        rend(ligne, Ref);
        return false;
    }
    // Under numbering 'S' the reference typed becomes the voucher's, and prerempliRef proposes it
    // on the lines that follow.
    if (entete.numerotation == u'S') entete.referencePiece = reference;
    return true;
}

bool CellulesSaisie::quitteCompte(int ligne)
{
    QString nouveau = texteDe(m_grille.DonneeL(ligne, Compte));
    const QString ancien = texteDe(valeurEntree(Compte));
    if (!nouveau.isEmpty()) {
        // The forced reading gets the account's present state even if it is the one held. An
        // account already reserved from this window is not announced as dormant a second time.
        if (nouveau != compteReserve && ChargeCompte(nouveau, true) && compte().vEnSommeil())
            core::MsgBoite(QStringLiteral("i@Le compte que vous avez saisi a été marqué \"en sommeil\"."));
        if (!controleComptePose(ligne, nouveau, ancien)) {
            rend(ligne, Compte);
            return false;
        }
    }
    // Comes after the posting rules, so no reservation is taken for an account that would be
    // refused. A refusal here has already restored the cell.
    if (!reserveCompte(ligne, nouveau)) return false;
    // `true` limits this to what depends on the account, such as its name and VAT rate; a cell the
    // user has emptied is not filled again from the model.
    PreRemplitCellule(ligne, Compte, true);
    return true;
}

// The posting rules of the account typed, the reference's lettering, the financial module, and
// the lettering of a lettered line.
bool CellulesSaisie::controleComptePose(int ligne, const QString& nouveau, const QString& ancien)
{
    const double debit = core::ValNum(m_grille.DonneeL(ligne, Debit));
    const double credit = core::ValNum(m_grille.DonneeL(ligne, Credit));
    int sens = 0;
    std::optional<double> montant;
    // The rules get the side and the amount already on the line, since changing the account moves
    // that amount to the new one. A line without amount passes side 0 and no amount.
    if (debit != 0) {
        sens = 1;
        montant = debit;
    } else if (credit != 0) {
        sens = -1;
        montant = credit;
    }
    // A fresh object with its messages on, so that a refusal explains itself. It stays in place as
    // the current account, and reserveCompte then reads its options.
    m_compte = std::make_unique<server::ClsCompte>();
    m_compte->SetMessage(true);
    QString code = nouveau;
    const bool permis = m_compte->InitIdSaisi(code, sens, entete.journal, std::nullopt, false, montant);
    m_compte->SetMessage(false);
    if (!permis) {
        // The account list opens on what was typed, as F4 opens it: the user picks the account
        // there, or creates it.
        recherche(ligne, Compte, nouveau);
        return false;
    }
    // The old account is handed over because the cell already holds the new one.
    return m_hote.ControleReferenceLettrage(ligne)
        && m_hote.ControleFinancier(ligne, QStringLiteral("le compte"), ancien, debit, credit);
}

// The account of the line is reserved for this workstation while it is letterable or a bank
// account; the lettering of a lettered line goes with the old account. The reservation is taken
// before the lettering changes and given back when the change is refused.
bool CellulesSaisie::reserveCompte(int ligne, const QString& nouveau)
{
    const QString ancienReserve = compteReserve;
    bool reserveIci = false;
    if (nouveau != compteReserve) {
        // compte() must hold `nouveau` here, which controleComptePose has seen to. An account
        // beginning with 51 is reserved even when it is not letterable.
        const bool aReserver = !nouveau.isEmpty()
            && (compte().option(server::ClsCompte::CLet) || nouveau.startsWith(QStringLiteral("51")));
        if (aReserver) {
            const QString conflit = company::VerrouEnregistrement(OptionCompteLigne, nouveau, kOptionsLieesCompte);
            // The text returned is the message to show. Nothing was taken in that case, so there
            // is nothing to give back.
            if (!conflit.isEmpty()) {
                core::MsgBoite(conflit, QStringLiteral("Accès compte ") + nouveau + QStringLiteral(" refusé."));
                rend(ligne, Compte);
                return false;
            }
            reserveIci = true;
        }
    }
    // The lettering code belongs to the old account, hence the entry value passed to DelettreCode.
    // Both the user's yes and a successful removal are needed for the change to go on.
    const QString lettrage = texteDe(m_grille.DonneeL(ligne, Lett));
    if (!lettrage.isEmpty()) {
        const bool delettre = core::MsgBoite(QStringLiteral("!#Attention, si vous modifiez ce compte,@ le lettrage sera "
                                                            "supprimé.@ Confirmez-vous ce choix ?"),
                                  QStringLiteral("Modification compte"), kOuiNon)
                == Oui
            && m_hote.DelettreCode(lettrage, texteDe(valeurEntree(Compte)));
        if (!delettre) {
            // Gives back just what this call took; a reservation held from before is still
            // recorded in compteReserve and stays valid.
            if (reserveIci) session::LibereOptionContexte(OptionCompteLigne, nouveau);
            rend(ligne, Compte);
            return false;
        }
        m_grille.DonneeL(ligne, Lett, QString());
    }
    // The old reservation is released last, when nothing can refuse the change any more. Going
    // from a reserved 401000 to an account that needs no reservation releases 401000 and leaves
    // compteReserve empty.
    if (nouveau != ancienReserve) {
        if (!ancienReserve.isEmpty()) session::LibereOptionContexte(OptionCompteLigne, ancienReserve);
        compteReserve = reserveIci ? nouveau : QString();
    }
    return true;
}

bool CellulesSaisie::mouvementPermis(const QString& numero, int sens, double montant)
{
    // Loaded first, because ChargeCompte may replace the object that compte() refers to.
    ChargeCompte(numero);
    server::ClsCompte& c = compte();
    c.SetMessage(true);
    const bool ok = c.MvtOk(numero, sens, entete.journal, std::nullopt, montant);
    c.SetMessage(false);
    return ok;
}

bool CellulesSaisie::quitteMontant(int ligne, const QString& c)
{
    // The line's own checks come before the posting rule. They have already restored the amount
    // when they refuse.
    if (!controleMontant(ligne, c)) return false;
    const double montant = core::ValNum(m_grille.DonneeL(ligne, c));
    const int sens = c == Debit ? 1 : -1;
    // A zero amount posts nothing, so the account's rule is not asked.
    if (montant != 0 && !mouvementPermis(texteDe(m_grille.DonneeL(ligne, Compte)), sens, montant)) {
        rend(ligne, c);
        return false;
    }
    const QString monnaie = core::dossier().MonnaieDossier;
    if (entete.devise != monnaie) {
        const QString colDevise = c == Debit ? DevDeb : DevCre;
        const double devise = core::ConvertitMontantDevise(montant, entete.dateEcriture, monnaie, entete.devise).toDouble();
        // The other currency's cell still holds its old amount, whereas the old amount of the cell
        // typed in survives just in entree(c). The totals take the differences: a debit going from
        // 100 to 150 adds 50. CelluleLostFocus then renews the entry value, so the same 50 is not
        // counted twice.
        const double avant = core::ValNum(m_grille.DonneeL(ligne, colDevise));
        m_grille.DonneeL(ligne, colDevise, devise);
        (c == Debit ? m_totaux->devDebit : m_totaux->devCredit) += devise - avant;
    }
    (c == Debit ? m_totaux->debit : m_totaux->credit) += montant - core::ValNum(valeurEntree(c));
    m_hote.AfficheTotaux();
    return true;
}

bool CellulesSaisie::quitteMontantDevise(int ligne, const QString& c)
{
    if (!controleMontant(ligne, c)) return false;
    const double devise = core::ValNum(m_grille.DonneeL(ligne, c));
    const QString colMontant = c == DevDeb ? Debit : Credit;
    // Converted before the posting rule, which judges the amount in the company's currency, as it
    // does in quitteMontant.
    const double montant = core::ConvertitMontantDevise(devise, entete.dateEcriture, entete.devise, core::dossier().MonnaieDossier).toDouble();
    if (montant != 0 && !mouvementPermis(texteDe(m_grille.DonneeL(ligne, Compte)), c == DevDeb ? 1 : -1, montant)) {
        rend(ligne, c);
        return false;
    }
    const double avant = core::ValNum(m_grille.DonneeL(ligne, colMontant));
    m_grille.DonneeL(ligne, colMontant, montant);
    (c == DevDeb ? m_totaux->devDebit : m_totaux->devCredit) += devise - core::ValNum(valeurEntree(c));
    (c == DevDeb ? m_totaux->debit : m_totaux->credit) += montant - avant;
    m_hote.AfficheTotaux();
    return true;
}

// The checks every amount change passes: the financial module, then the lettering and the bank
// reconciliation of the line, each with its question.
bool CellulesSaisie::controleMontant(int ligne, const QString& c)
{
    const QString numero = texteDe(m_grille.DonneeL(ligne, Compte));
    // This refusal comes first, before the user is asked about lettering or reconciliation for an
    // amount that cannot change anyway.
    if (!m_hote.ControleFinancier(ligne, QStringLiteral("le montant"), numero, 0, 0)) {
        rend(ligne, c);
        return false;
    }
    const QString titre = QStringLiteral("Modification montant");
    const QString lettrage = texteDe(m_grille.DonneeL(ligne, Lett));
    if (!lettrage.isEmpty()) {
        // The code is removed through the host for the account of the line, and the cell is
        // emptied after that has succeeded; a no or a failure restores the amount.
        const bool delettre = core::MsgBoite(QStringLiteral("!#Attention, si vous modifiez ce montant,@ le lettrage sera "
                                                            "supprimé.@ Confirmez-vous ce choix ?"),
                                  titre, kOuiNon)
                == Oui
            && m_hote.DelettreCode(lettrage, numero);
        if (!delettre) {
            rend(ligne, c);
            return false;
        }
        m_grille.DonneeL(ligne, Lett, QString());
    }
    if (!texteDe(m_grille.DonneeL(ligne, Rapp)).isEmpty()) {
        if (core::MsgBoite(QStringLiteral("!#Attention, si vous modifiez ce montant,@ le rapprochement bancaire sera "
                                          "supprimé.@ Confirmez-vous ce choix ?"),
                titre, kOuiNon)
            != Oui) {
            razRapprochement = false;
            rend(ligne, c);
            return false;
        }
        // The user's consent is noted here, while the mark itself stays in its cell.
        razRapprochement = true;
    }
    return true;
}

// ---------------------------------------------------------------- the keys of the cells

void CellulesSaisie::DemandeDeplacement(int code)
{
    // The mode is changed before the move, because deplaceSurCellule reads it on entering the next
    // cell.
    if (code == grid::deplacement::Suivante && options.active(option::E23) && modeLigne == 0) modeLigne = 1;
    m_hote.CacheContreValeur();
    m_grille.Deplacement(code);
}

void CellulesSaisie::TexteCompteChange(const QString& texte)
{
    // Emptying the field does not erase the last text typed.
    if (!texte.isEmpty()) texteCompte = texte;
}

void CellulesSaisie::EvenementGrille(
    int genre, bool complement, int& valeur1, int& valeur2, const QString& texte, std::optional<double> montant)
{
    const QString c = m_grille.Curcol();
    const int ligne = m_grille.CurLig();
    switch (genre) {
    case evenement::Texte:
        if (estMontant(c)) montantTape(ligne, c, montant);
        break;
    case evenement::ToucheBas:
        // valeur1 and valeur2 are the key and its shift state, passed by reference: setting them
        // to zero tells the caller that the key is used up. toucheCtrl can also alter the shift
        // state alone and let the key go on.
        if (toucheBas(ligne, c, complement, valeur1, valeur2, texte)) {
            valeur1 = 0;
            valeur2 = 0;
        }
        break;
    case evenement::Caractere:
        // The blank is swallowed because libelleAutomatique has already added one after the label.
        if (c == LibManu && valeur1 == vbKeySpace && libelleAutomatique(texte)) valeur1 = 0;
        break;
    case evenement::Recherche:
        recherche(ligne, c, texte);
        break;
    default:
        break;
    }
}

// An amount typed on one side empties the other side of the line.
void CellulesSaisie::montantTape(int ligne, const QString& c, std::optional<double> montant)
{
    const bool debit = c == Debit || c == DevDeb;
    // Emptying the cells below could bring a text event back here; the flag keeps such a nested
    // call from emptying cells or correcting totals again.
    if (!m_reentreeMontant) {
        // Without a value the text counts as an amount, and the other side is emptied. A typed
        // zero leaves that side alone.
        const double a = montant.value_or(1);
        if (a != 0) {
            const QString autre = debit ? Credit : Debit;
            const QString autreDevise = debit ? DevCre : DevDeb;
            const double valeur = core::ValNum(m_grille.DonneeL(ligne, autre));
            const double valeurDevise = core::ValNum(m_grille.DonneeL(ligne, autreDevise));
            // The other side leaves the totals here, since quitteMontant will count just the side
            // typed in. On a line with a debit of 100, typing a credit lowers the debit total by
            // 100 at once.
            if (valeur != 0 || valeurDevise != 0) {
                m_reentreeMontant = true;
                (debit ? m_totaux->credit : m_totaux->debit) -= valeur;
                (debit ? m_totaux->devCredit : m_totaux->devDebit) -= valeurDevise;
                if (debit) {
                    m_grille.DonneeL(ligne, Credit, QString());
                    m_grille.DonneeL(ligne, DevCre, QString());
                } else {
                    m_grille.DonneeL(ligne, DevDeb, QString());
                    m_grille.DonneeL(ligne, Debit, QString());
                }
                m_hote.AfficheTotaux();
            }
        }
        m_hote.StylesMontantsSaisie(debit ? Debit : Credit, a);
        m_reentreeMontant = false;
    }
    m_hote.AfficheContreValeur(ligne, c);
}

// True when the key is consumed.
bool CellulesSaisie::toucheBas(int ligne, const QString& c, bool complement, int& touche, int& etat, const QString& texte)
{
    if (touche == vbKeyF7) {
        if (c == Compte) {
            company::registre().IgnorePostePropre = true;
            // Closing the list without a choice leaves the cell as it was.
            if (const auto code = m_hote.OuvreFicheListe(QStringLiteral("LPC"))) m_grille.DonneeL(ligne, c, *code);
            // The account's record may have been changed in the window just opened. Dropping the
            // object forces a new reading, which ChargeCompte would skip for the same number.
            m_compte.reset();
            ChargeCompte(texteDe(m_grille.DonneeL(ligne, c)));
        } else if (c == LibManu) {
            if (const auto code = m_hote.OuvreFicheListe(QStringLiteral("LLIBAUTO"))) m_grille.DonneeL(ligne, c, *code);
        } else {
            m_hote.Bip();
        }
        return true;
    }
    if (touche == vbKeyF11) {
        if (c == Ref)
            referenceSuivante(ligne);
        else
            m_hote.Bip();
        return true;
    }
    // Tested before Ctrl alone. On Windows, AltGr arrives as Ctrl with Alt, so keys other than O
    // are let through and its characters can still be typed.
    if ((etat & (vbCtrlMask | vbAltMask)) == (vbCtrlMask | vbAltMask)) {
        if (touche != vbKeyO) return false;
        m_grille.RestitutionEnvironnementOrigine();
        m_hote.FermeGrilleComptes();
        m_grille.MajEcran(-1);
        return true;
    }
    // An exact comparison: Ctrl held together with Shift is not one of these shortcuts.
    if (etat != vbCtrlMask) return false;
    return toucheCtrl(ligne, c, complement, touche, etat, texte);
}

bool CellulesSaisie::toucheCtrl(int ligne, const QString& c, bool complement, int& touche, int& etat, const QString& texte)
{
    // The key is consumed in both cases: in the wrong column it beeps instead of reaching the
    // field.
    const auto bipSinon = [&](bool colonneVoulue, const std::function<void()>& action) {
        if (colonneVoulue)
            action();
        else
            m_hote.Bip();
        return true;
    };
    switch (touche) {
    case vbKeyReturn:
        // Goes on as a plain Enter.
        modeLigne = 2;
        etat = 0;
        return false;
    case vbKeyInsert:
    case vbKeyDelete:
        return bipSinon(
            !complement, [&] { m_hote.ToucheFenetre(touche == vbKeyInsert ? vbKeyF9 : vbKeyF10); });
    case vbKeyT:
        // `texte` is what the field shows at this moment, and is used in place of the grid's
        // value. Trimming removes the leading blank left by an empty label.
        return bipSinon(c == LibManu, [&] { m_grille.DonneeL(ligne, c, QString(texte + QStringLiteral(" ") + nomTiers).trimmed()); });
    case vbKeyD:
        return bipSinon(c == LibManu, [&] {
            ChargeCompte(texteDe(m_grille.DonneeL(ligne, Compte)));
            m_grille.DonneeL(ligne, c, QString(texte + QStringLiteral(" ") + compte().vNom()).trimmed());
        });
    case vbKeyM:
        return bipSinon(estMontant(c), [&] {
            m_hote.MontantAutomatique(ligne);
            // The computed amount becomes the entry value, so leaving the cell finds no change and
            // does not run quitteMontant on it.
            entree(c) = m_grille.DonneeL(ligne, c);
        });
    case vbKeyL:
        if (ligne > 1) {
            m_grille.DonneeL(ligne, c, m_grille.DonneeL(ligne - 1, c));
            return true;
        }
        if (c == Ref)
            m_grille.DonneeL(ligne, c, QString::number(entete.piece));
        else if (c == LibManu)
            m_grille.DonneeL(ligne, c, entete.libelle);
        else
            m_hote.Bip();
        return true;
    default:
        break;
    }
    // The digit row and the numeric keypad give the same 1 to 9, and 0 means no shortcut. Ctrl+3
    // takes the entry at index 2 of the voucher's shortcut accounts.
    const int raccourci = touche >= vbKey1 && touche <= vbKey9 ? touche - vbKey0
        : touche >= vbKeyNumpad1 && touche <= vbKeyNumpad9     ? touche - vbKeyNumpad0
                                                               : 0;
    if (raccourci == 0) return false;
    return bipSinon(c == Compte, [&] { m_grille.DonneeL(ligne, c, entete.comptesRaccourcis.value(raccourci - 1)); });
}

void CellulesSaisie::referenceSuivante(int ligne)
{
    server::ClsJournal journal;
    journal.SetMessage(false);
    // The journal is read again at each request, so the number proposed follows its latest stored
    // reference.
    journal.Init(entete.journal, 0);
    const QString derniere = journal.vNumPiece();
    QString reference = ReferenceSuivante(derniere);
    if (reference.isEmpty()) {
        core::MsgBoite(QStringLiteral("i#Impossible de déterminer le code de la prochaine référence.@Dernière Référence saisie : ")
                + derniere,
            QStringLiteral("Référence"));
        // When no next reference can be worked out, the last one is written instead, as a starting
        // point for the user to edit.
        reference = derniere;
    }
    m_grille.DonneeL(ligne, Ref, reference);
}

// A code of one or two characters followed by a blank becomes its automatic label.
bool CellulesSaisie::libelleAutomatique(const QString& texte)
{
    const QString code = texte.trimmed();
    // A longer text is an ordinary label being typed, and its blank goes in normally; so does the
    // blank after a short word that is no known code.
    if (code.isEmpty() || code.size() > 2) return false;
    const QString libelle = m_hote.LibelleCode(QStringLiteral("LLIBAUTO"), code);
    if (libelle.isEmpty()) return false;
    m_hote.TexteControleActif(libelle + QStringLiteral(" "));
    return true;
}

void CellulesSaisie::recherche(int ligne, const QString& c, const QString& texte)
{
    if (c == Ref) {
        // In a model block the list of automatic vouchers is refused.
        if (blocModele()) {
            m_hote.Bip();
            return;
        }
        // The text typed is stored in the line and in the header before the list opens, so both
        // hold it whatever is done in the list.
        m_grille.DonneeL(ligne, Ref, texte);
        entete.referencePiece = texte;
        // Character 255 separates the journal's type from its code inside the single argument the
        // list receives.
        m_hote.OuvreListe(QStringLiteral("LPIECES"), entete.typeJournal + QChar(255) + entete.journal, false);
    } else if (c == Compte) {
        champListe = QStringLiteral("Compte");
        m_hote.OuvreListe(QStringLiteral("LPC"), QString(), true);
    } else if (c == LibManu) {
        m_hote.OuvreListe(QStringLiteral("LLIBAUTO"), QString(), true);
    } else if (c == Devise) {
        m_hote.OuvreListe(QStringLiteral("LDEVISEENT"), QString(), false);
    } else if (c == Date) {
        m_hote.Calendrier();
    }
}

} // namespace entry
