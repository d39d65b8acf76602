/*
 * Links the numbered fields and boxes of the account card to the server::ClsCompte record held by
 * the controller, in both directions, and works out from the account's nature which parts of the
 * card apply. For a new account, QuitteNumero reserves the number before giving it to the record;
 * m_reserve remembers it until another number replaces it or LibereNumero gives it back.
 * Enregistre puts the analytic lines and the bank details into the record, checks the supplements,
 * and only then has the controller write it.
 */
#include "accounts/comptecarte.h"

#include "accounts/affichage.h"
#include "accounts/fiche.h"
#include "accounts/pcg.h"
#include "accounts/rgl.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "core/valeurs.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "session/acces.h"
#include "session/rensgen.h"

#include <QStringList>

namespace accounts {

namespace {

    // Account numbers being created, and being deleted: one workstation at a time.
    constexpr int OptionCompte = 14;
    constexpr int OptionSuppressionCompte = 15;

    constexpr int BitTresorerie = server::ClsCompte::BitTresorerie;
    constexpr int BitAnalytique = server::ClsCompte::BitAnalytique;
    // Two bits in one mask: an account is a third party when either is set, so the mask is tested
    // against 0 and not for equality.
    constexpr int BitTiers = server::ClsCompte::BitClient | server::ClsCompte::BitFournisseur;
    constexpr int BitBanque = server::ClsCompte::BitAutreTiers;
    constexpr int BitTva = server::ClsCompte::BitTva;

    using namespace champscarte;
    using server::ClsCompte;

    // The option boxes and the record's option each carries.
    struct Option
    {
        int coche;
        ClsCompte::Option option;
    };
    // kSommeil is not in this table because the record keeps it outside its options; ValeurCoche
    // and PrendCoche deal with it before they search here.
    constexpr Option kOptions[] = {
        { kEncaissement, ClsCompte::CEnc },
        { kEcheancier, ClsCompte::CEch },
        { kLettrage, ClsCompte::CLet },
        { kAnalytique, ClsCompte::CAna },
        { kCumulable, ClsCompte::CCum },
        { kEcheancierSaisie, ClsCompte::SEch },
        { kLettrageSaisie, ClsCompte::SLet },
        { kAnalytiqueSaisie, ClsCompte::SAna },
        { kQuantite, ClsCompte::SQte },
        { kReportLettrage, ClsCompte::RLet },
        { kReportPointage, ClsCompte::RPoint },
    };
    // Gives null for a box that carries no option, so callers must test the result.
    const Option* optionDe(int coche)
    {
        for (const Option& o : kOptions)
            if (o.coche == coche) return &o;
        return nullptr;
    }

    // The fields of the third party that only copy their text into the record.
    struct Tiers
    {
        int champ;
        ClsCompte::Tiers membre;
    };
    // PrendChamp and TexteChamp search this table first, so a field listed here needs no case in
    // their switches. kDomi is listed, which is why the range of bank fields they test next starts
    // just after it.
    constexpr Tiers kTiers[] = {
        { kCivilite, ClsCompte::Civilite },
        { 51, ClsCompte::Interlocuteur },
        { 52, ClsCompte::Adresse },
        { 53, ClsCompte::Suite },
        { kCodePostal, ClsCompte::CodeP },
        { kVille, ClsCompte::Ville },
        { 56, ClsCompte::Pays },
        { kTel, ClsCompte::Tel },
        { kFax, ClsCompte::Fax },
        { kMail, ClsCompte::Internet },
        { 60, ClsCompte::Identifiant },
        { kMobile, ClsCompte::TelMobile },
        { kSite, ClsCompte::SiteInternet },
        { kDomi, ClsCompte::Domi },
        { kHorsPlace, ClsCompte::HsPlace },
    };

    // An amount in the company's currency, rounded to its decimals.
    vb::Currency montant(double nombre)
    {
        return vb::Currency::fromDouble(core::Arrondi(nombre, core::dossier().NbDecimalesDossier));
    }

} // namespace

CarteCompte::CarteCompte(ClsAffCompte& controleur)
    : m_controleur(controleur)
{
}

server::ClsCompte& CarteCompte::compte() const
{
    // The cast is not checked at run time: the controller must hold a ClsCompte. The const of this
    // method covers the card only, and the record can be changed through the reference.
    return static_cast<server::ClsCompte&>(m_controleur.ClsDonnees());
}

// Everything here follows from the arguments except ribEnGrille, which reads the preference P20. A
// customer account with the financial module gets echeancier and the tabs for third party, VAT and
// bank, but tauxTva only if its VAT bit is set as well.
CarteCompte::Droits CarteCompte::DroitsNature(
    int attribut, bool cocheAnalytique, bool sansFinancier, bool encaissement)
{
    Droits d;
    const bool tiers = (attribut & BitTiers) != 0;
    d.rapprochement = (attribut & BitTresorerie) != 0;
    d.analytique = (attribut & BitAnalytique) != 0;
    // Due dates are kept by the financial module: without it, no account has them.
    d.echeancier = tiers && !sansFinancier;
    d.tauxTva = (attribut & BitTva) != 0;
    d.tvaEncaissement = d.tauxTva && encaissement;
    d.ongletTiers = tiers;
    d.ongletTva = tiers || d.tauxTva;
    d.ongletBanque = tiers || (attribut & BitBanque) != 0;
    // The nature alone is not enough: the tab also needs the analytic box ticked, so the rights
    // have to be worked out again when that box changes.
    d.ongletAnalytique = d.analytique && cocheAnalytique;
    d.ribEnGrille = company::GetPref(QStringLiteral("P20")) == QLatin1String("O");
    return d;
}

bool CarteCompte::TvaEncaissementSociete()
{
    return session::etatSociete().FlEnc;
}

CarteCompte::Droits CarteCompte::DroitsCourants() const
{
    const server::ClsCompte& c = compte();
    return DroitsNature(
        c.vAttribut(), c.option(server::ClsCompte::CAna), core::programme().SansFinancier, TvaEncaissementSociete());
}

CarteCompte::Droits CarteCompte::ChangeCompte(const QString& numero, int mode, bool* applique)
{
    // m_dernier is empty until the first call, which therefore counts as new even for an empty
    // number. The same number given again changes nothing in the record and only works out the
    // rights.
    const bool nouveau = !m_dernier || *m_dernier != numero;
    if (applique) *applique = nouveau;
    if (nouveau) {
        m_dernier = numero;
        server::ClsCompte& c = compte();
        c.setCompte(numero);
        // Default options are meant for a fresh account; a copy or an existing account keeps the
        // options it has.
        if (mode == ModeCreation || mode == ModeCreationCode) c.InitPrefOpt(numero);
    }
    return DroitsCourants();
}

bool CarteCompte::ReserveNumero(const QString& numero)
{
    if (numero.isEmpty()) {
        LibereNumero();
        return true;
    }
    // Nothing to lock when the number is already reserved by this card or is the one the record
    // bears.
    if (numero == m_reserve || numero == compte().vCompte()) return true;
    // The answer names the holder and is empty when the lock is obtained. The option for deletions
    // is passed too, so that a number being deleted elsewhere also counts as taken.
    const QString detenteur
        = company::VerrouEnregistrement(OptionCompte, numero, { QString::number(OptionSuppressionCompte) });
    if (!detenteur.isEmpty()) {
        // The number held before stays reserved: the card shows it again.
        core::MsgBoite(detenteur + QStringLiteral("@Le compte ") + numero
                + QStringLiteral(" est en instance de création@ sur le poste indiqué ci-dessus."),
            QStringLiteral("Compte déjà réservé"));
        return false;
    }
    // Must come before m_reserve takes the new number: LibereNumero frees whatever m_reserve
    // holds, and would otherwise give back the number just locked.
    LibereNumero();
    m_reserve = numero;
    return true;
}

CarteCompte::NumeroQuitte CarteCompte::QuitteNumero(
    const QString& numero, const QString& avant, int mode, bool designationPcg)
{
    NumeroQuitte r;
    if (mode == ModeModification) return r;
    ClsCompte& c = compte();
    // The reservation comes before setCompte, because ReserveNumero accepts at once a number equal
    // to the record's own; in the other order no lock would be taken.
    if (numero != c.vCompte() && !ReserveNumero(numero)) {
        r.refuse = true;
        return r;
    }
    c.setCompte(numero);
    // The chart's label replaces both names only when the number has changed, so leaving the field
    // again keeps a name corrected by hand.
    if (designationPcg && numero != avant) {
        const QString libelle = LibellePcg(numero);
        c.setNom(libelle);
        c.setNomc(libelle);
        r.nom = libelle;
    }
    // A copy is never marked to be applied, even under a new number.
    r.appliquer = numero != avant && mode != ModeCopie;
    return r;
}

void CarteCompte::PrendChamp(int champ, const QString& texte, double nombre)
{
    ClsCompte& c = compte();
    for (const Tiers& t : kTiers)
        if (t.champ == champ) {
            c.setTiers(t.membre, texte);
            return;
        }
    // The bank fields are numbered in a row after kDomi, and the offset gives the part of the RIB,
    // counted from 1: field kDomi + 1 is part 1.
    if (champ > kDomi && champ <= kCleRib) {
        c.setTrib(champ - kDomi, texte);
        return;
    }
    switch (champ) {
    // One field feeds both names of the record; TexteChamp reads back only the first.
    case kNom:
        c.setNom(texte);
        c.setNomc(texte);
        break;
    // Amounts come from nombre and ignore the text. Index 3 stands for P1 and 4 for P2, on the
    // debit side as on the credit side.
    case kDebitP1:
        c.setDebit(3, montant(nombre));
        break;
    case kCreditP1:
        c.setCredit(3, montant(nombre));
        break;
    case kDebitP2:
        c.setDebit(4, montant(nombre));
        break;
    case kCreditP2:
        c.setCredit(4, montant(nombre));
        break;
    case kUnite:
        c.setUnit(texte);
        break;
    case kPlafond:
        c.setTPlaf(montant(nombre));
        break;
    case kTauxTva:
        // Unlike the amounts, the rate is read from the text.
        c.setTva(core::ValNum(vb::Variant(texte)));
        break;
    case kTypeTva:
        c.setTypeTva(texte);
        break;
    case kTypeTaux:
        c.setTvaTypeTaux(texte);
        break;
    default:
        break;
    }
}

// Reads back the fields that the record holds as text. The amounts and the VAT rate have no case
// here, so they give an empty text, as an unknown field does.
QString CarteCompte::TexteChamp(int champ) const
{
    const ClsCompte& c = compte();
    for (const Tiers& t : kTiers)
        if (t.champ == champ) return c.tiers(t.membre);
    if (champ > kDomi && champ <= kCleRib) return c.vTrib(champ - kDomi);
    switch (champ) {
    case kNom:
        return c.vNom();
    case kUnite:
        return c.vUnit();
    case kReglement:
        return c.tiers(ClsCompte::CodeRgl);
    case kTypeTva:
        return c.vTypeTva();
    case kTypeTaux:
        return c.vTvaTypeTaux();
    default:
        return {};
    }
}

bool CarteCompte::ValeurCoche(int coche) const
{
    if (coche == kSommeil) return compte().vEnSommeil();
    const Option* o = optionDe(coche);
    // A box without an option reads as not ticked.
    return o && compte().option(o->option);
}

std::optional<std::pair<int, bool>> CarteCompte::PrendCoche(int coche, bool cochee)
{
    ClsCompte& c = compte();
    if (coche == kSommeil) {
        c.setEnSommeil(cochee);
        return std::nullopt;
    }
    const Option* o = optionDe(coche);
    if (!o) return std::nullopt;
    c.setOption(o->option, cochee);
    // Three boxes have a second box for data entry. Its value is read back after setOption, so the
    // card shows what the record holds now, not what it showed before.
    const int suite = coche == kEcheancier ? kEcheancierSaisie
        : coche == kLettrage               ? kLettrageSaisie
        : coche == kAnalytique             ? kAnalytiqueSaisie
                                           : -1;
    if (suite < 0) return std::nullopt;
    return std::make_pair(suite, ValeurCoche(suite));
}

// Unlike PrendCoche, this also covers kQuantite, whose dependant kUnite is a text field and not a
// box. -1 means that nothing depends on the box.
int CarteCompte::Dependante(int coche)
{
    switch (coche) {
    case kAnalytique:
        return kAnalytiqueSaisie;
    case kEcheancier:
        return kEcheancierSaisie;
    case kLettrage:
        return kLettrageSaisie;
    case kQuantite:
        return kUnite;
    default:
        return -1;
    }
}

// Ticking is needed in every case but not always enough: the analytic box also needs an account of
// analytic nature, and the due dates need the financial module. So kAnalytique ticked on an
// account without that nature gives false.
bool CarteCompte::DependanteActive(int coche, bool cochee, const Droits& d, bool sansFinancier)
{
    switch (coche) {
    case kAnalytique:
        return cochee && d.analytique;
    case kEcheancier:
        return cochee && !sansFinancier;
    case kLettrage:
    case kQuantite:
        return cochee;
    default:
        return false;
    }
}

bool CarteCompte::Enregistre(Sauvegarde& s)
{
    ClsCompte& c = compte();
    if (s.analytique) {
        const QList<QPair<QString, double>>& lignes = *s.analytique;
        for (int i = 1; i <= LignesAnalytiques; ++i) {
            const bool ligne = i <= lignes.size();
            c.setAposte(i, ligne ? lignes.at(i - 1).first : QString());
            c.setApourcent(i, ligne ? lignes.at(i - 1).second : 0);
        }
    }
    if (s.rib) {
        if (!EnregistreRib(c, *s.rib)) return false;
        // Once taken, the bank details are dropped from s, so a new attempt after a later refusal
        // does not store them a second time.
        s.rib.reset();
    }
    const QString manquants = CarteJournal::SupplementsManquants(s.supplements);
    if (!manquants.isEmpty()) {
        core::MsgBoite(manquants, QStringLiteral("Mise à jour"));
        return false;
    }
    // Copied before Maj, so that the VAT roots go under the number just saved whatever Maj does to
    // the record.
    const QString numero = c.vCompte();
    if (m_controleur.Maj() == MajNonEcrite) return false;
    // Stored after the record, so a refused save leaves the VAT roots as they were.
    if (s.racinesTva) EnregistreRacinesTva(numero, *s.racinesTva);
    return true;
}

bool CarteCompte::NavigationPermise(int mode, const QString& formeParent)
{
    // Moving to another account is open only to an existing one on a card with no parent window.
    return mode == ModeModification && formeParent.isEmpty();
}

void CarteCompte::LibereNumero()
{
    // With nothing reserved this does nothing, so it can be called more than once.
    if (m_reserve.isEmpty()) return;
    session::LibereOptionContexte(OptionCompte, m_reserve);
    m_reserve.clear();
}

bool CarteCompte::ControleCleRib(QString& banque, QString& guichet, QString& compte, QString& cle)
{
    // The four parts are rewritten in the caller's strings, and the tests below work on the
    // normalised form.
    core::NormaliseRib(banque, guichet, compte, cle);
    // A key of "00" is accepted without a calculation.
    if (cle == QLatin1String("00")) return true;
    const QString p19 = company::GetPref(QStringLiteral("P19"));
    // P19 sets two separate flags, one for "N" and one for "O"; with another value both are false.
    return core::VerifCleRib(QString(banque + guichet + compte + cle).toUpper(), p19 == QLatin1String("N"),
        p19 == QLatin1String("O"));
}

QString CarteCompte::Titre(int mode)
{
    const QString base = QStringLiteral("Plan comptable");
    // Both creation modes share one title, and a mode not named here falls to the title for
    // modification.
    if (mode == ModeCreation || mode == ModeCreationCode) return base + QStringLiteral(" [Créer]");
    if (mode == ModeCopie) return base + QStringLiteral(" [Copier]");
    return base + QStringLiteral(" [Modifier]");
}

QString CarteCompte::AideOption(int coche)
{
    switch (coche) {
    case 30:
        return QStringLiteral("Cochez cette option, si vous désirez gérer l'échéancier sur ce compte.");
    case 31:
        return QStringLiteral("Cochez cette option, si vous désirez pouvoir lettrer ce compte.");
    case 32:
        return QStringLiteral("Cochez cette option, si vous désirez gérer l'analytique sur ce compte.");
    case 34:
        return QStringLiteral("Cochez cette option, si vous souhaitez pouvoir cumuler en édition ce compte.");
    case 35:
        return QStringLiteral(
            "Cette option permet l'ouverture automatique de l'échéancier lors de la saisie comptable.");
    case 36:
        return QStringLiteral("Cette option permet l'ouverture automatique de la fenêtre du lettrage manuel "
                              "lors de la saisie comptable.");
    case 37:
        return QStringLiteral(
            "Cette option permet l'ouverture automatique de la fenêtre de répartition analytique lors "
            "de la saisie comptable.");
    case 40:
        return QStringLiteral(
            "Pour renseigner une notion de quantité lors de la saisie des écritures, cochez cette option.");
    case 41:
        return QStringLiteral(
            "Cochez cette option, si vous désirez que les écritures non lettrées soient reprises en "
            "détail lors de la génération du report à nouveau.");
    case 42:
        return QStringLiteral(
            "Cochez cette option, si vous désirez que les écritures non rapprochées soient reprises "
            "en détail lors de la génération du report à nouveau.");
    default:
        return {};
    }
}

// Makes sure that the payment codes named by the preferences P13 and P14 exist, creating a simple
// one when needed. If both name the same code, the second pass finds the record saved by the
// first.
void CarteCompte::AssureReglementsParDefaut()
{
    for (const QString& pref : { QStringLiteral("P13"), QStringLiteral("P14") }) {
        const QString code = company::GetPref(pref).trimmed();
        if (code.isEmpty()) continue;
        ClsRgl rgl;
        // A missing code is an expected case here, so the record must not show a message for it.
        rgl.SetMessage(false);
        // Loading succeeds when the code exists, and nothing is changed then. Otherwise the record
        // is started again in creation with a provisional name and a single line for the full 100.
        if (rgl.Init(code, ModeModification)) continue;
        if (!rgl.Init(code, ModeCreationCode)) continue;
        rgl.setNom(QStringLiteral("Règlement à définir"));
        rgl.setPour(1, 100);
        rgl.setTypeP(1, QStringLiteral("C"));
        rgl.Maj();
    }
}

QString CarteCompte::LibellePcg(const QString& numero)
{
    return GetLibPCG(numero).court;
}

bool CarteCompte::ControleReglement(QString& code, QString& nom)
{
    // Cleared first, so an unknown code does not leave the previous name on the card. A blank code
    // is accepted with an empty name, since the payment code is optional.
    nom.clear();
    if (code.trimmed().isEmpty()) {
        code.clear();
        return true;
    }
    ClsRgl rgl;
    rgl.SetMessage(false);
    if (!rgl.InitIdSaisi(code)) return false;
    nom = rgl.vNom();
    return true;
}

QString CarteCompte::NomReglement(const QString& code)
{
    // ControleReglement may rewrite the code it is given, hence the copy. Its answer can be
    // ignored because the name stays empty when the code is refused.
    QString c = code;
    QString nom;
    ControleReglement(c, nom);
    return nom;
}

QString CarteCompte::Encours() const
{
    const server::ClsCompte& c = compte();
    // Credit less debit: a debit of 500 and a credit of 200 give -300. Rounding removes the small
    // remainder that a subtraction of doubles can leave before the amount is formatted.
    const double solde
        = core::Arrondi(c.vCredit(2).toDouble() - c.vDebit(2).toDouble(), core::dossier().NbDecimalesDossier);
    return vb::Format(solde, core::formatsMontant().FormatMontant);
}

QString CarteCompte::DateCourte(const vb::Variant& date)
{
    // A missing date gives an empty text instead of going through Format.
    if (date.isNull() || date.isEmpty()) return {};
    return vb::Format(date, QStringLiteral("dd/mm/yy"));
}

} // namespace accounts
