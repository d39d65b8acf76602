#include "exchange/importecx_passe.h"

#include "company/conversioneuro.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "entry/financier.h"
#include "entry/voisinsecritures.h"
#include "platform/vb/horloge.h"

#include <cmath>

namespace exchange {

namespace {

    // The line that balances a voucher whose debits exceed its credits by `ecart` hundredths
    // (negative: the reverse).
    LigneLue ligneRegularisation(const VoucherECX& v, const QString& compte, qint64 ecart)
    {
        LigneLue lue;
        entry::InitLigneEcriture(lue.l);
        lue.l.Journal = v.journal;
        lue.l.Date = dateVB(v.date);
        lue.l.Compte = compte;
        lue.l.Sens = ecart > 0 ? -1 : 1;
        lue.l.Montant = vb::Currency::fromDouble(std::abs(ecart) / 100.0);
        lue.l.LibManu = QStringLiteral("Ecriture de régularisation");
        return lue;
    }

} // namespace

EcritureECX::EcritureECX(ImportECX& appelant, Requetes& q, SuiviECX& suivi, ReferencesECX& references,
    const PreferencesECX& preferences)
    : m_appelant(appelant)
    , m_q(q)
    , m_suivi(suivi)
    , m_references(references)
    , m_preferences(preferences)
{
}

bool EcritureECX::ecrit(VoucherECX v, const QString& emetteur, const QString& codeDossier)
{
    // Completion, under preference E20: the difference on the journal's suspense account
    // (that of preference J10 when the journal has none).
    const qint64 ecart = qRound64(v.debit * 100) - qRound64(v.credit * 100);
    QString attente = m_references.journal(v.journal).attente;
    if (attente.isEmpty()) attente = m_preferences.attenteDefaut;
    if (ecart != 0 && !attente.isEmpty() && m_preferences.completion) {
        QString compte = attente;
        if (core::ControleNumeroCompte(compte)
            && m_references.creeCompte(compte, QStringLiteral("Compte à définir"))) {
            v.lignes.append(ligneRegularisation(v, compte, ecart));
        }
    }
    if (!arrondi(v)) return false;
    entry::EntetePiece e;
    entry::InitEntetePiece(e);
    e.Journal = v.journal;
    e.Date = dateVB(v.date);
    e.LibPiece = v.piece.libelle.left(60);
    e.Devise = v.devise;
    e.OrigineCreation
        = m_appelant.Transfert ? QStringLiteral("Transfert comptable") : QStringLiteral("Import");
    e.SessionCreation = m_appelant.Session;
    e.OrigineLogiciel = emetteur;
    e.OrigineDossier = codeDossier;
    e.OrigineTypePiece = v.piece.typeOrigine;
    e.OrigineIdentDGI = v.piece.dgiOrigine;
    e.Origineinfo = v.piece.infoOrigine;
    QList<entry::LigneEcriture> lignes;
    lignes.reserve(v.lignes.size());
    for (const LigneLue& l : v.lignes)
        lignes.append(l.l);
    if (!entry::EcritPiece(e, lignes))
        return m_suivi.echec(QStringLiteral("la pièce du %1 du journal %2 n'a pas pu être écrite")
                                 .arg(v.date.toString(QStringLiteral("dd/MM/yyyy")), v.journal));
    for (int i = 0; i < v.lignes.size() && i < lignes.size(); ++i) {
        const LigneLue& lue = v.lignes[i];
        const long numero = lignes[i].Numero;
        if (numero == 0) continue;
        ++m_importees;
        lettreALImport(v.typeJournal, lignes[i]);
        ecritVentilations(lue, numero, v.journal);
        if (!lue.echeances.isEmpty() && !echeances(lue, lignes[i], v.devise)) return false;
        if (lue.encaissement) ecritEncaissement(*lue.encaissement, numero);
    }
    return true;
}

// The analytic lines of a written line: those of the file, else, for an account with the
// analytic option, its distribution in PlanAna shared out as the analytic split of a process
// shares it (the last post takes the rounding, so the rows make what the key covers).
QList<Ventilation> EcritureECX::ventilationsDe(const LigneLue& lue)
{
    if (!lue.ventilations.isEmpty()) return lue.ventilations;
    const QString compte = vb::CStr(lue.l.Compte);
    if (!m_references.option(compte, server::ClsCompte::CAna)) return {};
    return VentilationsCle(m_q, compte, vb::CDbl(lue.l.Montant), kEnfantsMaxECX);
}

QString EcritureECX::codeLettrage(const QString& compte, const QString& code)
{
    const QString cle = compte + u'\x1f' + code;
    auto it = m_lettrages.find(cle);
    if (it != m_lettrages.end()) return *it;
    if (m_lettrages.size() >= kCodesLettrageMaxECX) return {};
    // Each new code of the file takes the lettering's next code, which the lettering records as
    // handed out and never gives twice to an account. A code already paired in this run (the
    // voucher writers' default service reads only the entries written) would merge two sets.
    const QString suivant = entry::servicesEcritures().CodeLettrageSuivant(compte);
    if (suivant.isEmpty()) return {};
    const QString pris = compte + u'\x1f' + suivant;
    if (m_codesDonnes.contains(pris)) return {};
    m_codesDonnes.insert(pris);
    m_lettrages.insert(cle, suivant);
    return suivant;
}

// Lettering at import (preferences IMPLET01 "O" and IMPLET02 the mode) of a written line of
// a letterable account in a treasury, miscellaneous or cash journal of the file.
void EcritureECX::lettreALImport(const QString& typeJournal, const entry::LigneEcriture& l)
{
    if (m_preferences.modeLettrage.isEmpty()) return;
    if (typeJournal != QLatin1String("T") && typeJournal != QLatin1String("D")
        && typeJournal != QLatin1String("C"))
        return;
    const QString compte = vb::CStr(l.Compte);
    if (!m_references.option(compte, server::ClsCompte::CLet)) return;
    entry::LettrageSelonMode(m_preferences.modeLettrage, compte, vb::CStr(l.Reference));
}

// A voucher in another currency whose amounts in the company's currency do not balance:
// a line for the difference on the euro rounding account for a currency of the euro zone,
// else the last line takes the difference off its amount.
bool EcritureECX::arrondi(VoucherECX& v)
{
    if (v.devise.isEmpty() || v.devise == core::dossier().MonnaieDossier || v.lignes.isEmpty()) return true;
    qint64 ecart = 0;
    for (const LigneLue& l : v.lignes)
        ecart += qRound64(vb::CDbl(l.l.Montant) * 100) * (vb::CLng(l.l.Sens) == 1 ? 1 : -1);
    if (ecart == 0) return true;
    const vb::Variant deviseIn = m_q.valeur(
        QStringLiteral("PARAMETERS [p0] Text(255); SELECT DeviseIn FROM DeviseE WHERE Code = [p0]"),
        { v.devise });
    const bool zoneEuro = !deviseIn.isNull() && !deviseIn.isEmpty() && vb::CBool(deviseIn);
    if (zoneEuro) {
        QString compte = company::CompteArrondiEuro();
        if (!core::ControleNumeroCompte(compte))
            return m_suivi.echec(QStringLiteral("compte d'arrondi %1 non valide").arg(compte));
        company::CreeCompteArrondi(compte);
        // A copy: the append below may move the lines, and a reference to the last one with them.
        const vb::Variant reference = v.lignes.last().l.Reference;
        v.lignes.append(ligneRegularisation(v, compte, ecart));
        v.lignes.last().l.Reference = reference;
    } else {
        entry::LigneEcriture& l = v.lignes.last().l;
        const qint64 signe = vb::CLng(l.Sens) == 1 ? 1 : -1;
        const qint64 corrige = qRound64(vb::CDbl(l.Montant) * 100) * signe - ecart;
        l.Sens = corrige < 0 ? -1 : 1;
        l.Montant = vb::Currency::fromDouble(std::abs(corrige) / 100.0);
    }
    return true;
}

// The due dates and payments of a written line, handed to the separate financial module
// for a customer or supplier account with the due-date option.
bool EcritureECX::echeances(const LigneLue& lue, const entry::LigneEcriture& ecrite, const QString& devise)
{
    entry::ModuleFinancier& module = entry::moduleFinancier();
    if (!module.Lie()) {
        if (!m_lienSignale) company::ErreurLienFinancier(true);
        m_lienSignale = true;
        return true;
    }
    const QString compte = vb::CStr(ecrite.Compte);
    server::ClsCompte c;
    c.SetMessage(false);
    if (!c.Init(compte, server::ModeLecture) || !c.option(server::ClsCompte::CEch)) return true;
    const bool client = (c.vAttribut() & server::ClsCompte::BitClient) != 0;
    const bool fournisseur = (c.vAttribut() & server::ClsCompte::BitFournisseur) != 0;
    if (!client && !fournisseur) return true;
    const QString genre = client ? entry::GenreClient : entry::GenreFournisseur;
    QString defaut = company::GetPref(client ? QStringLiteral("P13") : QStringLiteral("P14")).trimmed();
    if (defaut.isEmpty()) defaut = QStringLiteral("C");
    const double signe = vb::CLng(ecrite.Sens) == 1 ? 1 : -1;
    const bool reglement = (client && signe < 0) || (fournisseur && signe > 0);
    for (const EcheanceLue& e : lue.echeances) {
        if (!e.date.isValid() || e.montant == 0) continue;
        bool ok = false;
        if (reglement) {
            entry::ReglementFinancier r;
            r.numEcr = ecrite.Numero;
            r.genre = genre;
            r.avoir = e.avoir;
            r.modeP = e.mode.isEmpty() ? defaut : e.mode;
            r.codeDev = devise;
            r.libelle = e.libelle.isEmpty() ? vb::CStr(ecrite.LibManu) : e.libelle;
            r.refDoc = vb::CStr(ecrite.Reference);
            r.compte = compte;
            r.dateR = r.dateE = r.dateA = dateVB(e.date);
            r.mtDev = e.montant;
            ok = module.EcritReglement(r);
        } else {
            entry::EcheanceFinanciere ech;
            ech.numEcr = ecrite.Numero;
            ech.genre = genre;
            ech.dateE = dateVB(e.date);
            ech.dateP = ecrite.Date;
            ech.libelle = e.libelle.isEmpty() ? vb::CStr(ecrite.LibManu) : e.libelle;
            const QString codeRgl = c.tiers(server::ClsCompte::CodeRgl).trimmed();
            ech.modeP = !e.mode.isEmpty() ? e.mode : !codeRgl.isEmpty() ? codeRgl : defaut;
            ech.mtDev = e.montant;
            ech.codeDev = devise;
            ech.compte = compte;
            ech.refDoc = vb::CStr(ecrite.Reference);
            ok = module.EcritEcheance(ech);
        }
        if (!ok)
            return m_suivi.echec(QStringLiteral("le module financier a refusé l'échéance du compte %1 : %2")
                                     .arg(compte, module.Meserreur()));
    }
    return true;
}

// The analytic lines of a written line, in place of any it had: under ANA100 the amounts never
// exceed the line's, the rest on ANAP's post.
void EcritureECX::ecritVentilations(const LigneLue& lue, long numero, const QString& journal)
{
    const QList<Ventilation> lues = ventilationsDe(lue);
    if (lues.isEmpty()) return;
    m_q.execute(QStringLiteral("PARAMETERS [p0] Long; DELETE FROM EcrAna WHERE NumEcr = [p0]"), { numero });
    const QList<Ventilation> ventilations = m_preferences.ana100
        ? VentilationsA100(lues, vb::CDbl(lue.l.Montant), m_preferences.posteReste)
        : lues;
    for (const Ventilation& va : ventilations) {
        if (qRound64(va.montant * 100) == 0) continue;
        m_references.creePoste(va.poste, QStringLiteral("Nom à définir"));
        m_lig = m_lig >= 999 ? 0 : m_lig + 1;
        m_q.execute(
            QStringLiteral("PARAMETERS [p0] Long, [p1] Long, [p2] Currency, [p3] DateTime, [p4] Long, "
                           "[p5] Text(255), [p6] Text(255), [p7] Text(255), [p8] Text(255), [p9] "
                           "Text(255); "
                           "INSERT INTO EcrAna (NumEcr, Lig, Montant, [Date], Sens, Signe, Journal, "
                           "Code, "
                           "LibManu, Reference, Compte) VALUES ([p0], [p1], [p2], [p3], [p4], 1, [p5], "
                           "[p6], [p7], [p8], [p9])"),
            { numero, m_lig, vb::Variant(vb::Currency::fromDouble(va.montant)), lue.l.Date, lue.l.Sens,
                journal, va.poste, lue.l.LibManu, lue.l.Reference, lue.l.Compte });
    }
    m_q.execute(QStringLiteral("PARAMETERS [p0] Long; UPDATE Ecritures SET FlAna = True WHERE Numero = [p0]"),
        { numero });
}

// The line's VAT-on-encashment row, in place of any it had.
void EcritureECX::ecritEncaissement(const Encaissement& en, long numero)
{
    m_q.execute(
        QStringLiteral("PARAMETERS [p0] Long; DELETE FROM TVAEncaissement WHERE NumeroEcriture = [p0]"),
        { numero });
    m_q.execute(QStringLiteral("PARAMETERS [p0] Long, [p1] Text(255), [p2] Text(255), [p3] DateTime, "
                               "[p4] DateTime, [p5] Text(255), [p6] Currency, [p7] Text(255); "
                               "INSERT INTO TVAEncaissement (NumeroEcriture, Reference, Compte, DateTVA, "
                               "DateDoc, Libelle, Montant, TypeDoc) VALUES ([p0], [p1], [p2], [p3], [p4], "
                               "[p5], [p6], [p7])"),
        { numero, en.reference.left(8), en.compte.trimmed().left(9),
            en.dateTva.isValid() ? dateVB(en.dateTva) : vb::Variant(vb::Null),
            en.dateDoc.isValid() ? dateVB(en.dateDoc) : vb::Variant(vb::Null), en.libelle.left(60),
            vb::Variant(vb::Currency::fromDouble(en.montant)), en.typeDoc.left(1) });
}

} // namespace exchange
