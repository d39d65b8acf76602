/*
 * Splits the amount of one accounting line into due dates kept by the financial module. Charge
 * must run first: it reads the line, its voucher and its account, sets `montant`, the base of the
 * percentages, and fills `lignes` from the module or from the payment terms. The Change methods
 * and Solde then edit a line in memory and raise ligneModifiee, and QuitteLigne sends it to the
 * module through EcritLigne. EntreLigne reserves the due date being edited, and Libere gives it
 * back. Valide or Quitte ends the work, and for a line opened without a document reference also
 * sets its FlEch field.
 */
#include "entry/repartitionecheances.h"

#include "accounts/rgl.h"
#include "company/preferences.h"
#include "core/echeances.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "entry/financier.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "session/societe.h"

namespace entry {

namespace {

    constexpr long kAide = 327;
    // The letter after "&" is both the shortcut and the code kept in modeP; LibelleModePaiement
    // relies on each letter being there once.
    const QString kModes = QStringLiteral("&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;&L.C.R.;L.C.&R. "
                                          "papier;&Traite");
    const QString kValidation = QStringLiteral("Validation");
    const QString kEcheancier = QStringLiteral("Echéancier");
    const QString kSectionProgrammes = QStringLiteral("APPCLI");
    const QString kSectionClients = QStringLiteral("AppClientV5");
    constexpr int kPlacesClients = 20;
    // Values of the line's FlEch field: -1 when it has due dates, -2 when it is a recorded credit
    // note; 0 is written when neither remains.
    constexpr int kFlEchEcheances = -1;
    constexpr int kFlEchAvoir = -2;

    int decimales() { return core::dossier().NbDecimalesDossier; }
    // Gives false so that the two leaving checks can return its result directly as their refusal.
    bool refusePlusDeCent()
    {
        core::MsgBoite(QStringLiteral("!#Le pourcentage de répartition est supérieur à 100%,@Modifiez votre saisie."),
            kValidation, QString(), kAide);
        return false;
    }
    QString jjmmaa(const vb::Variant& date) { return vb::Format(date, QStringLiteral("dd/mm/yy")); }
    // The rank of a line in the messages: " 2" for the second.
    QString rang(int i) { return u' ' + QString::number(i + 1); }

} // namespace

// "B" or "b" gives "Carte Bancaire", "L" gives "L.C.R." and "R" gives "L.C.R. papier". A letter
// not in the list, or an empty one, gives "".
QString LibelleModePaiement(const QString& lettre)
{
    for (const QString& mode : kModes.split(u';')) {
        const qsizetype et = mode.indexOf(u'&');
        if (et >= 0 && mode.mid(et + 1, 1).compare(lettre, Qt::CaseInsensitive) == 0) return QString(mode).remove(u'&');
    }
    return QString();
}

QString RepartitionEcheances::TexteMontant(double montant)
{
    return vb::Format(vb::Variant(montant), core::TraduitFormat(QStringLiteral("{MONTANT0}")));
}

namespace {
    // The programs of the range that hand their documents to the books with due dates.
    QList<ProgrammeGamme> programmesLivres()
    {
        return { { QStringLiteral("GESCOM"), QStringLiteral("Gestion commerciale") },
            { QStringLiteral("FACTURATION"), QStringLiteral("Facturation") },
            { QStringLiteral("IMMO"), QStringLiteral("Immobilisations") },
            { QStringLiteral("PAIE"), QStringLiteral("Paie") } };
    }
    QList<ProgrammeGamme>& programmes()
    {
        // Filled on first use and returned by reference, so that DefinitProgrammesGamme replaces
        // the very list ProgrammesGamme reads.
        static QList<ProgrammeGamme> liste = programmesLivres();
        return liste;
    }
} // namespace

const QList<ProgrammeGamme>& ProgrammesGamme()
{
    return programmes();
}

void DefinitProgrammesGamme(const QList<ProgrammeGamme>& liste)
{
    // An empty list brings the four built-in programs back instead of leaving none.
    programmes() = liste.isEmpty() ? programmesLivres() : liste;
}

// The first program of the list with a non-blank entry wins, so the order of the list is a
// priority. Failing that, the numbered client places 1 to 20 are tried; their entry is itself the
// key, and no label goes with it. With nothing found both fields are empty.
Provenance ProvenanceEcheances()
{
    for (const ProgrammeGamme& p : ProgrammesGamme())
        if (!core::LitIniAux(kSectionProgrammes, p.cle).trimmed().isEmpty()) return { p.libelle, p.cle };
    for (int i = 1; i <= kPlacesClients; ++i) {
        const QString cle = core::LitIniAux(kSectionClients, QString::number(i)).trimmed();
        if (!cle.isEmpty()) return { QString(), cle };
    }
    return {};
}

RepartitionEcheances::RepartitionEcheances() = default;
RepartitionEcheances::~RepartitionEcheances() = default;

// ---------------------------------------------------------------- load

bool RepartitionEcheances::litLigne(long numero)
{
    // The line is found by its number, then its voucher by the Piece just read, so the two reads
    // cannot be exchanged. Either one missing gives false, and Charge stops there.
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("Numero"));
    rs.Seek(QStringLiteral("="), static_cast<int>(numero));
    if (rs.NoMatch()) return false;
    InitLigneEcriture(ligne);
    LitLigneEcriture(rs, ligne);
    dao::Recordset ent = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"));
    ent.setIndex(QStringLiteral("Piece"));
    ent.Seek(QStringLiteral("="), static_cast<int>(ligne.Piece));
    if (ent.NoMatch()) return false;
    InitEntetePiece(entete);
    LitEntetePiece(ent, entete);
    return true;
}

// True means there is a distribution to show or complete. False covers a missing line, an account
// without due dates, a zero amount and also a credit note, which chargeAvoir deals with
// completely. A non-empty reference switches to the due dates of the document of origin, which are
// read but never created here.
bool RepartitionEcheances::Charge(long numero, int modeOuverture, const QString& reference)
{
    lignes.clear();
    mode = modeOuverture;
    origine = !reference.isEmpty();
    referenceOrigine = reference;
    provenance = origine ? ProvenanceEcheances() : Provenance();
    ligneModifiee = lectureSeule = false;
    // -1 means that nothing is reserved; 0 could not serve, being the id of a due date not yet
    // written.
    reservee = -1;
    if (!litLigne(numero)) return false;
    const bool ech100 = company::GetPref(QStringLiteral("ECH100")) == QLatin1String("O");
    const QString numeroCompte = vb::CStr(ligne.Compte);
    server::ClsCompte compte;
    if (!compte.Init(numeroCompte, 0) || !compte.option(server::ClsCompte::CEch)) {
        if (mode == Demande)
            core::MsgBoite(QStringLiteral("!#Le compte ") + numeroCompte
                    + QStringLiteral(" n'est pas défini comme un compte gérant l'échéancier."),
                kEcheancier);
        return false;
    }
    const bool echeancesAuto = compte.option(server::ClsCompte::SEch);
    // In automatic mode the work goes on only if the account has the SEch option or the ECH100
    // preference demands complete distributions.
    if (mode == Automatique && !echeancesAuto && !ech100) return false;
    code = compte.tiers(server::ClsCompte::CodeGest);
    const QString codeRgl = compte.tiers(server::ClsCompte::CodeRgl);
    const QString devise = vb::CStr(entete.Devise);
    const bool enDevise = !devise.isEmpty() && devise != core::dossier().MonnaieDossier;
    // In a voucher held in another currency than the company's, the whole distribution is in that
    // currency: `montant`, and with it every line's amount and percentage.
    montant = core::ValNum(enDevise ? ligne.devMontant : ligne.Montant);
    // The client bit is tested first, so an account carrying both bits is treated as a client.
    const int attribut = compte.vAttribut();
    genre = attribut & server::ClsCompte::BitClient ? GenreClient
        : attribut & server::ClsCompte::BitFournisseur ? GenreFournisseur
                                                        : GenreAutre;
    const double signe = MontantSigneLigne(ligne).toDouble();
    // The sign is against the usual one for the account: negative for a client, positive for a
    // supplier. Accounts of the other kind never take this way.
    if ((genre == GenreClient && signe < 0) || (genre == GenreFournisseur && signe > 0)) {
        chargeAvoir(echeancesAuto, ech100);
        return false;
    }
    // A line of nothing cannot be split in percentages of it.
    if (montant == 0) {
        if (mode == Demande)
            core::MsgBoite(QStringLiteral("!#Le montant de l'écriture est nul :@il ne peut pas être réparti en échéances."),
                kEcheancier);
        return false;
    }

    ModuleFinancier& module = moduleFinancier();
    // With a document of origin the due dates are looked up by program key and reference,
    // otherwise by the number of the accounting line.
    const QList<EcheanceFinanciere> existantes = origine
        ? module.EcheancesOrigine(provenance.cle, genre, referenceOrigine)
        : module.Echeances(genre, ligne.Numero);
    for (const EcheanceFinanciere& e : existantes) {
        if (lignes.size() == MaxEcheances) break;
        LigneEcheance l;
        l.date = jjmmaa(e.dateE);
        l.modeP = e.modeP;
        l.libelle = e.libelle;
        l.montant = e.mtDev;
        l.regle = e.mtRglDev;
        l.id = e.numEch;
        l.ligne = e.numero;
        // The percentage is worked out again from the amount: 250 out of 1000 gives 25. The zero
        // amount was turned away above, so the division holds.
        l.pourcent = core::Arrondi(l.montant / montant * 100, 2);
        if (code.isEmpty()) code = e.code;
        lignes << l;
    }
    bool echec = false;
    if (lignes.isEmpty() && !origine) {
        accounts::ClsRgl rgl;
        const bool conditions = !codeRgl.isEmpty() && rgl.Init(codeRgl, 0);
        if (conditions) {
            // Each term with a percentage becomes a due date and is written at once: 30 % of 1000
            // gives 300. The first failed write ends the loop; its line stays in the list with id
            // 0, and Valide will try it again.
            for (int n = 1; n <= MaxEcheances && !echec; ++n) {
                if (rgl.vPour(n) == 0) continue;
                LigneEcheance l;
                l.date = jjmmaa(core::CalculeEcheance(ligne.Date, rgl.vNj(n), rgl.vTypeP(n), rgl.vJour(n), rgl.vMoisEntier(n)));
                l.modeP = rgl.vModeP(n);
                l.pourcent = rgl.vPour(n);
                l.montant = core::Arrondi(montant * rgl.vPour(n) / 100, decimales());
                l.libelle = vb::CStr(ligne.LibManu);
                lignes << l;
                echec = !EcritLigne(static_cast<int>(lignes.size()) - 1);
                // Only the first due date written marks the line and logs the action, so a
                // distribution in three parts leaves one entry in the user log.
                if (!echec && lignes.size() == 1) {
                    majFlEch(kFlEchEcheances);
                    session::JournalUtilisateur(kEcheancier, QStringLiteral("Répartition d'une écriture"));
                }
            }
        } else {
            // Without payment terms a single cheque for the whole amount is proposed on the line's
            // own date. It is not written here: its id stays 0 until the line is written by
            // QuitteLigne or Valide.
            LigneEcheance l;
            l.date = jjmmaa(ligne.Date);
            l.modeP = QStringLiteral("C");
            l.montant = montant;
            l.pourcent = 100;
            l.libelle = vb::CStr(ligne.LibManu);
            lignes << l;
        }
    }
    // Here the window is needed only when something is missing, hence the negation: a distribution
    // that passes the silent check gives false.
    if ((mode == Automatique && !echeancesAuto) || mode == Controle) return !ControleValidation(true);
    return true;
}

// True when the module's record was written or cancelled, false when nothing changed; Charge
// ignores the answer and returns false in both cases.
bool RepartitionEcheances::chargeAvoir(bool echeancesAuto, bool ech100)
{
    (void)ech100;
    ModuleFinancier& module = moduleFinancier();
    const QString texte = QStringLiteral("Avoir référence ") + vb::CStr(ligne.Reference) + QStringLiteral(" de ")
        + vb::Format(ligne.Montant, core::TraduitFormat(QStringLiteral("{MONTANT}"))) + QStringLiteral(" sur le compte ")
        + vb::CStr(ligne.Compte);
    if (std::optional<ReglementFinancier> r = module.Reglement(genre, ligne.Numero)) {
        // The text starts with "Avoir"; dropping its first letter lets it follow "Cet a" to read
        // "Cet avoir référence".
        const int reponse = core::MsgBoite(QStringLiteral("?#Cet a") + texte.mid(1)
                + QStringLiteral("@est enregistré dans le module financier.@Souhaitez-vous le conserver ou le supprimer ?"),
            QStringLiteral("Financier"), QStringLiteral("&Supprimer;+-&Conserver"));
        if (reponse != 1) return false;
        // The credit note is cancelled by writing its own record back with a zero amount, after
        // which FlEch returns to 0.
        r->mtDev = 0;
        if (!module.EcritReglement(*r)) {
            mesErreur(kEcheancier, false);
            return false;
        }
        majFlEch(0);
        session::JournalUtilisateur(kEcheancier, QStringLiteral("Suppression d'un avoir"));
        return true;
    }
    // No record found may also come from an error in the module; its message is shown if there is
    // one, and the work goes on.
    mesErreur(kEcheancier, false);
    // Recorded without a question when the account has SEch in automatic mode; asked on demand or
    // in automatic mode without SEch. In control mode both tests fail and nothing is recorded.
    bool enregistre = mode == Automatique && echeancesAuto;
    if (mode == Demande || (mode == Automatique && !echeancesAuto))
        enregistre = core::MsgBoite(QStringLiteral("?#Souhaitez-vous enregistrer cet avoir dans le module financier :@") + texte,
                         QStringLiteral("Financier"), QStringLiteral("&Oui;+-&Non"))
            == 1;
    if (!enregistre) return false;
    ReglementFinancier r;
    r.numEcr = ligne.Numero;
    r.genre = genre;
    r.avoir = true;
    r.code = code;
    r.modeP = QStringLiteral("C");
    r.codeDev = vb::CStr(entete.Devise);
    r.libelle = vb::CStr(ligne.LibManu);
    r.refDoc = vb::CStr(ligne.Reference);
    r.compte = vb::CStr(ligne.Compte);
    r.dateR = r.dateE = r.dateA = ligne.Date;
    // `montant` is already in the voucher's currency, which matches the codeDev given above.
    r.mtDev = montant;
    if (!module.EcritReglement(r)) {
        mesErreur(kEcheancier, false);
        return false;
    }
    majFlEch(kFlEchAvoir);
    session::JournalUtilisateur(kEcheancier, QStringLiteral("Enregistrement d'un avoir"));
    return true;
}

void RepartitionEcheances::majFlEch(int valeur)
{
    MajChampsLigne(nullptr, ligne.Numero, { { QStringLiteral("FlEch"), vb::Variant(valeur) } });
}

// Silent when the module has no message, so it can be called after a step that may have succeeded.
void RepartitionEcheances::mesErreur(const QString& titre, bool prefixe)
{
    const QString message = moduleFinancier().Meserreur();
    if (!message.isEmpty()) core::MsgBoite(prefixe ? QStringLiteral("!#") + message : message, titre);
}

// ---------------------------------------------------------------- totals and cells

double RepartitionEcheances::Total() const
{
    double total = 0;
    for (const LigneEcheance& l : lignes)
        total += l.montant;
    // Four decimals remove the binary residue of the additions while staying finer than the
    // amounts' own rounding.
    return core::Arrondi(total, 4);
}

double RepartitionEcheances::Pourcentage() const
{
    return montant == 0 ? 0 : core::Arrondi(Total() / montant * 100, 2);
}

void RepartitionEcheances::messageNonModifiable()
{
    core::MsgBoite(QStringLiteral("!#Cette échéance n'est pas modifiable,@ elle est pointée par un ou plusieurs règlements."),
        Titre());
}

bool RepartitionEcheances::Modifiable(int i)
{
    // A row past the end of the list is treated like an unwritten one and may be edited.
    const long id = i < lignes.size() ? lignes.at(i).id : 0;
    if (id == 0) return true; // not written yet: nothing is pointed on it
    const QString genreLigne = vb::CStr(ligne.Compte).startsWith(QLatin1String("40")) ? GenreFournisseur : GenreClient;
    if (moduleFinancier().EcheancesModifiables(genreLigne, ligne.Numero, id)) return true;
    messageNonModifiable();
    return false;
}

// The cell's new value is already in the line when this is called; `ancien` serves to put the
// former one back on refusal. ChangePourcent and ChangeMontant work the same way.
bool RepartitionEcheances::ChangeMode(int i, const QString& ancien)
{
    LigneEcheance& l = lignes[i];
    if (l.modeP == ancien) return true;
    if (!Modifiable(i)) {
        l.modeP = ancien;
        ligneModifiee = false;
        return false;
    }
    ligneModifiee = true;
    return true;
}

bool RepartitionEcheances::ChangeDate(int i, const QString& ancienne, bool* supprimee)
{
    if (supprimee) *supprimee = false;
    LigneEcheance& l = lignes[i];
    if (l.date == ancienne) return true;
    const auto refuse = [&](const QString& message) {
        if (!message.isEmpty()) core::MsgBoite(message, Titre());
        l.date = ancienne;
        ligneModifiee = false;
        return false;
    };
    // No text is passed because Modifiable has already shown its own message.
    if (!Modifiable(i)) return refuse({});
    if (l.date.trimmed().isEmpty()) {
        if (l.id != 0) return refuse(QStringLiteral("!#Veuillez renseigner la date ou @utiliser F10 pour supprimer l'échéance."));
        // From here `l` refers to a removed element, so the method must return without touching
        // it; `supprimee` tells the caller that the rows have moved up.
        lignes.removeAt(i);
        if (supprimee) *supprimee = true;
        return true;
    }
    // A row that had no date is a new one: it takes the label of the first due date unless it has
    // its own.
    if (ancienne.isEmpty() && i > 0 && l.libelle.isEmpty()) l.libelle = lignes.at(0).libelle;
    ligneModifiee = true;
    const vb::Variant date = core::DateSiecle(vb::Variant(l.date));
    // An empty date is refused before CDate is tried. The line's own date is accepted, only an
    // earlier one is not.
    if (date.isEmpty() || vb::CDate(date) < vb::CDate(core::DateSiecle(ligne.Date)))
        return refuse(QStringLiteral("!#Saisissez une date d'échéance postérieure ou égale à la date de votre écriture."));
    return true;
}

bool RepartitionEcheances::ChangePourcent(int i, double ancien)
{
    LigneEcheance& l = lignes[i];
    if (l.pourcent == ancien) return true;
    if (!Modifiable(i)) {
        l.pourcent = ancien;
        ligneModifiee = false;
        return false;
    }
    // Percentage and amount follow each other: 25 typed on 1000 gives 250 here, and ChangeMontant
    // does the reverse.
    l.montant = core::Arrondi(montant * l.pourcent / 100, decimales());
    ligneModifiee = true;
    return true;
}

bool RepartitionEcheances::ChangeMontant(int i, double ancien)
{
    LigneEcheance& l = lignes[i];
    if (l.montant == ancien) return true;
    if (!Modifiable(i)) {
        l.montant = ancien;
        ligneModifiee = false;
        return false;
    }
    // The typed amount is kept and only the percentage is rounded: 250 out of 1200 gives 20.83,
    // which is not used to compute the amount again.
    l.pourcent = core::Arrondi(l.montant / montant * 100, 2);
    ligneModifiee = true;
    return true;
}

void RepartitionEcheances::ChangeLibelle(int i, const QString& ancien)
{
    // Nothing is asked of the module at this point; EcritLigne calls Modifiable before the label
    // is sent.
    if (lignes.at(i).libelle != ancien) ligneModifiee = true;
}

bool RepartitionEcheances::Solde(int i)
{
    // The balance may be asked on a row below the last one, so blank lines are added up to it.
    while (lignes.size() <= i)
        lignes << LigneEcheance();
    LigneEcheance& l = lignes[i];
    if (!l.date.isEmpty() && !Modifiable(i)) {
        ligneModifiee = false;
        return false;
    }
    // The line's own amount is left out of the total, so asking twice gives the same result: with
    // 1000 to split and 700 on the other lines, it receives 300 and 30 %.
    const double autres = Total() - l.montant;
    double reste = core::Arrondi(montant - autres, decimales());
    if (reste > montant) reste = 0;
    l.pourcent = core::Arrondi(reste / montant * 100, 2);
    l.montant = reste;
    ligneModifiee = true;
    return true;
}

// ---------------------------------------------------------------- lines

QString RepartitionEcheances::EntreLigne(int i)
{
    lectureSeule = false;
    const long id = i < lignes.size() ? lignes.at(i).id : 0;
    // Coming back to the due date already held asks nothing more of the module. An unwritten line
    // has id 0, never equal to -1, and goes on to release the former one.
    if (id == reservee) return {};
    ModuleFinancier& module = moduleFinancier();
    if (id != 0) {
        // The new due date is reserved before the former one is released; on refusal the method
        // returns early and the former reservation stays until Libere or the next successful
        // entry.
        const QString refus = module.ReserveEcheance(id);
        if (!refus.isEmpty()) {
            lectureSeule = true;
            // The text is returned for the caller to show, without a message box, so the "@" marks
            // become spaces.
            return QString(refus).replace(u'@', u' ') + QStringLiteral(" Aucune modification n'est possible sur cette ligne.");
        }
    }
    if (reservee != -1) module.LibereEcheance(reservee);
    reservee = id != 0 ? id : -1;
    return {};
}

// False keeps the user on the line, with its reservation still held. A date needs an amount and an
// amount needs a date; a blank line or a row past the end is simply left.
bool RepartitionEcheances::QuitteLigne(int i)
{
    if (i < lignes.size() && !lignes.at(i).vide()) {
        const LigneEcheance& l = lignes.at(i);
        if (!l.date.trimmed().isEmpty() && (l.montant == 0 || l.pourcent == 0)) {
            core::MsgBoite(QStringLiteral("!#Le montant de l'échéance doit être différent de 0."), Titre());
            return false;
        }
        if (l.date.trimmed().isEmpty() && (l.montant != 0 || l.pourcent != 0)) {
            core::MsgBoite(QStringLiteral("!#Vous devez saisir une date."), Titre());
            return false;
        }
        if (ligneModifiee) {
            const bool ecrite = EcritLigne(i);
            ligneModifiee = false;
            if (!ecrite) return false;
        }
    }
    Libere();
    return true;
}

bool RepartitionEcheances::EcritLigne(int i)
{
    LigneEcheance& l = lignes[i];
    if (!Modifiable(i)) return false;
    EcheanceFinanciere e;
    // An id of 0 presents the due date as a new one; a known id addresses the one already written.
    e.numEch = l.id;
    e.numero = l.ligne;
    e.numEcr = ligne.Numero;
    e.genre = genre;
    e.dateE = core::DateSiecle(vb::Variant(l.date));
    e.libelle = l.libelle;
    e.modeP = l.modeP;
    e.mtDev = l.montant;
    e.codeDev = vb::CStr(entete.Devise);
    e.compte = vb::CStr(ligne.Compte);
    e.code = code;
    e.dateP = core::DateSiecle(ligne.Date);
    e.refDoc = vb::CStr(ligne.Reference);
    if (!moduleFinancier().EcritEcheance(e)) {
        mesErreur(Titre());
        return false;
    }
    // The numbers given by the module are kept, so that the next write updates this due date and
    // Modifiable starts asking about it.
    l.id = e.numEch;
    l.ligne = e.numero;
    return true;
}

bool RepartitionEcheances::Supprime(int i)
{
    if (i >= lignes.size()) return true;
    const LigneEcheance& l = lignes.at(i);
    // A due date the module keeps stays on screen when it could not be deleted there.
    if (l.id != 0 && !moduleFinancier().SupprimeEcheance(l.id, ligne.Numero, l.ligne)) {
        mesErreur(QStringLiteral("Lien Financier"), false);
        return false;
    }
    // Must come before the removal, because `l` refers into the list. An unwritten line, with id
    // 0, never matches a reservation.
    if (l.id == reservee) Libere();
    lignes.removeAt(i);
    return true;
}

void RepartitionEcheances::Libere()
{
    if (reservee != -1) moduleFinancier().LibereEcheance(reservee);
    // Back to -1, which makes a second call harmless.
    reservee = -1;
}

// True when the amount is fully split and the next row is free, in other words when nothing is
// left to type. The last permitted row never triggers it.
bool RepartitionEcheances::ValidationAutomatique(int i) const
{
    if (i + 1 >= MaxEcheances) return false;
    const bool suivanteSansDate = i + 1 >= lignes.size() || lignes.at(i + 1).date.isEmpty();
    return suivanteSansDate && core::Arrondi(montant - Total(), decimales()) == 0;
}

// ---------------------------------------------------------------- leaving

bool RepartitionEcheances::ControleValidation(bool muet)
{
    // Lines are checked one by one before the total, and the first fault ends the check. With
    // `muet` no message or question appears, and any total other than 100 % is a refusal.
    double total = 0;
    for (int i = 0; i < lignes.size(); ++i) {
        const LigneEcheance& l = lignes.at(i);
        total = core::Arrondi(total + l.montant, decimales());
        const bool date = !l.date.trimmed().isEmpty();
        QString message;
        // A line with neither date nor amount meets none of the three cases and passes.
        if (!date && l.montant != 0)
            message = QStringLiteral("Veuillez renseigner la date de la répartition pour@le montant règlé par ")
                + LibelleModePaiement(l.modeP) + QStringLiteral(" (") + rang(i) + QStringLiteral(" ième ligne).");
        else if (date && l.montant != 0 && l.modeP.isEmpty())
            message = QStringLiteral("Veuillez renseigner le mode de règlement pour@le montant ") + TexteMontant(l.montant)
                + u'(' + rang(i) + QStringLiteral(" ième ligne).");
        else if (date && l.montant == 0)
            message = QStringLiteral("Veuillez renseigner le montant de la répartition pour@la date ") + l.date + u'('
                + rang(i) + QStringLiteral(" ième ligne).");
        if (!message.isEmpty()) {
            if (!muet) core::MsgBoite(QStringLiteral("!#") + message, kValidation, QString(), kAide);
            return false;
        }
    }
    // The comparison is made on two decimals: 999.96 out of 1000 is 99.996 %, rounded to 100, and
    // is accepted.
    const double pct = core::Arrondi(total / montant * 100, 2);
    if (pct == 100) return true;
    if (muet) return false;
    if (pct > 100) return refusePlusDeCent();
    // Without the ECH100 preference the user may confirm an incomplete distribution; with it, the
    // message below is only a refusal.
    if (company::GetPref(QStringLiteral("ECH100")) != QLatin1String("O"))
        return core::MsgBoite(QStringLiteral("?#Le montant réparti ") + TexteMontant(total)
                       + QStringLiteral(" n'est pas@égal au montant de l'écriture ") + TexteMontant(montant)
                       + QStringLiteral("@Confirmez-vous votre saisie ?"),
                   kValidation, QStringLiteral("&Oui;+-&Non"), kAide)
            == 1;
    core::MsgBoite(QStringLiteral("?#Le montant réparti (") + TexteMontant(total)
            + QStringLiteral(") n'est pas@égal au montant de l'écriture (") + TexteMontant(montant)
            + QStringLiteral(").@Veuillez saisir une répartition complète du montant comptable ") + TexteMontant(montant)
            + u'.',
        kValidation, QString(), kAide);
    return false;
}

bool RepartitionEcheances::Valide()
{
    // This check may ask for confirmation, so it comes before any write. Due dates from a document
    // of origin then skip the whole block: neither the module nor FlEch is touched.
    if (!ControleValidation()) return false;
    if (!origine) {
        // A due date shown but never written (the cash due date of a line without payment
        // terms, or a line not left) goes to the module now, so that FlEch never marks due
        // dates the module does not hold.
        for (int i = 0; i < lignes.size(); ++i)
            if (lignes.at(i).id == 0 && lignes.at(i).montant != 0 && !EcritLigne(i)) return false;
        // A line already settled counts even if its amount is now zero. When no line has either,
        // FlEch goes back to 0.
        bool montants = false;
        for (const LigneEcheance& l : lignes)
            montants = montants || l.montant != 0 || l.regle != 0;
        majFlEch(montants ? kFlEchEcheances : 0);
        session::JournalUtilisateur(kEcheancier, QStringLiteral("Répartition d'une écriture"));
        PieceCourante(vb::Variant(static_cast<int>(ligne.Piece)), vb::Variant(static_cast<int>(ligne.Numero)));
    }
    Libere();
    return true;
}

// Lighter than ControleValidation: the lines are not checked one by one, and an incomplete total
// passes without a question unless ECH100 is set. More than 100 % is refused in both.
bool RepartitionEcheances::controleQuitter()
{
    const double total = Total();
    const double pct = core::Arrondi(total / montant * 100, 2);
    if (pct == 100) return true;
    if (pct > 100) return refusePlusDeCent();
    if (company::GetPref(QStringLiteral("ECH100")) != QLatin1String("O")) return true;
    core::MsgBoite(QStringLiteral("?#Le montant réparti ") + TexteMontant(total)
            + QStringLiteral(" n'est pas@égal au montant de l'écriture ") + TexteMontant(montant)
            + QStringLiteral("@Veuillez saisir une répartition complète du montant comptable ") + TexteMontant(montant)
            + u'.',
        kValidation, QString(), kAide);
    return false;
}

bool RepartitionEcheances::Quitte()
{
    if (origine) {
        Libere();
        return true;
    }
    if (!controleQuitter()) return false;
    bool ecrites = false;
    // Only lines with an id count, because nothing is written on this way out: the proposed cheque
    // left untouched has id 0 and gives FlEch 0, whereas Valide would have written it first.
    for (const LigneEcheance& l : lignes)
        ecrites = ecrites || ((l.montant != 0 || l.regle != 0) && l.id != 0);
    majFlEch(ecrites ? kFlEchEcheances : 0);
    PieceCourante(vb::Variant(static_cast<int>(ligne.Piece)), vb::Variant(static_cast<int>(ligne.Numero)));
    Libere();
    return true;
}

} // namespace entry
