/*
 * Gives sets of entries on one account a common three-letter code, and takes such a code away
 * again. LettreEnsembles cuts the sets into batches, and lettreLot carries each batch through
 * check, voucher reservation, transaction, second check, codes, marks and commit. The order
 * matters: lines are read again inside the transaction because they may have changed during the
 * wait for the vouchers, and the reservations outlast the transaction. Codes come from one
 * sequence whose last value is stored in DefSte, skipping those the account already bears.
 * Unlettering follows the same path of reservation then transaction, and installeLettrage offers
 * both services to the entry code.
 */
#include "lettering/lettrage.h"

#include "company/postepropre.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "entry/voisinsecritures.h"
#include "platform/dao/lecture.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "session/acces.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

namespace lettering {

namespace {

    // All codes from AAA to ZZZ, 17576 of them. codeLibre uses the number as its limit, for after
    // that many steps the sequence is back where it began.
    constexpr int NombreCodes = 26 * 26 * 26;
    // The most sets of one account written in one bracket: the vouchers they hold in the task
    // registry, and the time other workstations wait for the transaction byte, stay small.
    constexpr qsizetype TailleLot = 100;

    dao::Database& db() { return core::base().DbDossier; }

    // Reads a whole number; an empty field gives `defaut`, which lit sets to 1 for the two sign
    // fields so that a blank does not cancel the amount.
    long entier(const dao::Recordset& rs, const QString& champ, long defaut = 0)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return core::EstVide(v) ? defaut : static_cast<long>(core::ValNum(v));
    }
    vb::Currency montant(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = core::ValeurChamp(rs, champ);
        return core::EstVide(v) ? vb::Currency() : vb::Currency::fromDouble(core::ValNum(v));
    }

    // The vouchers of one or several sets, reserved for this workstation while they are written, in
    // one pass over the registry.
    class PiecesReservees
    {
    public:
        // Gives back the vouchers actually obtained, including those gained before another was
        // refused. Callers declare the object outside the transaction's block, so the vouchers
        // stay held until the transaction has ended.
        ~PiecesReservees() { session::LibereOptionsContexte(OptionPiece, m_tenues); }
        // False when a voucher is given up (the waits end at the first one given up); `refusees`
        // then holds every voucher left unreserved and `refus` names the first.
        bool reserve(const QList<LigneLettrage>& lignes, const QString& attente, bool ignorePostePropre)
        {
            QStringList pieces, legendes;
            for (const LigneLettrage& l : lignes) {
                const QString p = QString::number(l.piece);
                // Lines without a voucher number need no reservation, and a voucher is asked for
                // once: lines on vouchers 12, 12 and 15 ask for 12 and 15.
                if (l.piece <= 0 || m_tenues.contains(p) || pieces.contains(p)) continue;
                pieces << p;
                // The waiting text takes the voucher, journal and reference in that order, from
                // the first line met on the voucher.
                legendes << attente.arg(p, l.journal, l.reference);
            }
            QList<bool> tenues;
            {
                // The braces limit this setting to the call to the registry.
                const company::PostePropreIgnore postePropre(ignorePostePropre);
                tenues = company::VerrouEnregistrementsAttente(
                    OptionPiece, pieces, legendes, { QString::number(OptionPieceSupprimee) });
            }
            // The answers stand in the order of `pieces`. Vouchers granted are kept even when
            // others fail, because lettreLot can still write the sets that do not need the missing
            // ones.
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (tenues.at(i)) {
                    m_tenues << pieces.at(i);
                    continue;
                }
                if (refus.isEmpty())
                    refus = QStringLiteral("Lettrage abandonné : la pièce ") + pieces.at(i)
                        + QStringLiteral(" est indisponible, aucune écriture n'a été lettrée.");
                refusees.insert(pieces.at(i).toLong());
            }
            return refusees.isEmpty();
        }
        QString refus;
        QSet<long> refusees;

    private:
        QStringList m_tenues;
    };

    LigneLettrage lit(const dao::Recordset& rs)
    {
        LigneLettrage l;
        l.numero = entier(rs, QStringLiteral("Numero"));
        l.piece = entier(rs, QStringLiteral("Piece"));
        l.compte = core::TexteOuVide(core::ValeurChamp(rs, QStringLiteral("Compte")));
        l.journal = core::TexteOuVide(core::ValeurChamp(rs, QStringLiteral("Journal")));
        l.reference = core::TexteOuVide(core::ValeurChamp(rs, QStringLiteral("Reference")));
        l.carLett = core::TexteOuVide(core::ValeurChamp(rs, QStringLiteral("CarLett"))).trimmed();
        l.date = core::ValeurChamp(rs, QStringLiteral("Date"));
        const long sens = entier(rs, QStringLiteral("Sens"), 1);
        const long signe = entier(rs, QStringLiteral("Signe"), 1) < 0 ? -1 : 1;
        // The balance is the amount signed by Sens and Signe together: 100 with Sens -1 and Signe
        // 1 counts as -100, and with both at -1 as +100. Debits and credits can then simply be
        // added.
        l.solde = vb::Currency::fromRaw(montant(rs, QStringLiteral("Montant")).raw() * (sens < 0 ? -1 : 1) * signe);
        return l;
    }

    // Returns an empty value when no line has a date. Dates are compared by serial number, and on
    // a tie the first line's is kept.
    vb::Variant dateLaPlusRecente(const QList<LigneLettrage>& lignes)
    {
        vb::Variant d;
        for (const LigneLettrage& l : lignes)
            if (!core::EstVide(l.date) && (core::EstVide(d) || vb::CDate(l.date).serie > vb::CDate(d).serie)) d = l.date;
        return d;
    }

    // The compensating voucher: the difference on the lettered account (opposite to the set's
    // balance), its counterpart on the difference account. The Numero of the first line.
    long ecritEcart(const QString& compte, vb::Currency solde, const Ecart& e, long& piece)
    {
        entry::EntetePiece entete;
        entry::InitEntetePiece(entete);
        entete.Journal = e.journal;
        entete.Date = e.date;
        entete.LibPiece = e.libelle;
        const auto ligne = [&](const QString& c, int sens) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Compte = c;
            l.Journal = e.journal;
            l.Date = e.date;
            l.Reference = e.reference;
            l.LibManu = e.libelle;
            l.Sens = sens;
            // The amount is written without sign; the direction is carried by Sens.
            l.Montant = vb::Currency::fromRaw(std::abs(solde.raw()));
            l.devMontant = l.Montant;
            return l;
        };
        // A set with a balance of +5 gets a line of 5 with Sens -1 on the lettered account, which
        // brings it to zero, and a line of 5 with Sens 1 on the difference account.
        const int sensCompte = solde.raw() > 0 ? -1 : 1;
        QList<entry::LigneEcriture> lignes { ligne(compte, sensCompte), ligne(e.compte, -sensCompte) };
        // Throwing, where a plain return would let the caller go on, sends lettreLot to its
        // handler before the commit.
        if (!entry::EcritPiece(entete, lignes))
            vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("L'écriture compensatrice n'a pas pu être enregistrée."));
        piece = entete.Piece;
        // This is the line on the lettered account, which has to bear the set's code. The
        // counterpart belongs to another account and is not lettered.
        return lignes.at(0).Numero;
    }

    // Writes the mark on one entry. The recordset must already be on its Numero index, since Seek
    // searches the current index; an entry that is gone raises an error and so abandons the whole
    // batch.
    void marque(dao::Recordset& rs, long numero, const QString& code, const QString& type, const vb::Variant& date)
    {
        rs.Seek(QStringLiteral("="), numero);
        if (rs.NoMatch()) vb::leveErreur(3021, QStringLiteral("Ecriture ") + QString::number(numero));
        // Inside the set's own transaction: no record bracket of the access layer.
        rs.Edit();
        rs(QStringLiteral("DateLett")) = date;
        rs(QStringLiteral("TypeLett")) = type;
        rs(QStringLiteral("CarLett")) = code;
        rs.Update();
    }

    // Lets the entry code unletter a code or obtain a new one through its own interface.
    // CodeLettrageSuivant also stores the code as handed out, so asking for one uses it up.
    class ServicesLettrage : public entry::ServicesEcritures
    {
    public:
        bool DelettreCode(const QString& code, const QString& compte) override
        {
            return mtDLettreEcritures(compte, code);
        }
        QString CodeLettrageSuivant(const QString& compte) override { return PrendCode(compte); }
    };

} // namespace

// ================================================================ codes

QString mtCalLettre(const QString& code)
{
    // The code counts like a three-digit number in letters: AAZ gives ABA, AZZ gives BAA, and ZZZ
    // starts again at AAA.
    const QString c = code.trimmed();
    if (c.isEmpty()) return QStringLiteral("AAA");
    int car[3];
    // A missing letter is given the value just below 'A'. The last one is raised to 'A' by the
    // increment, so "AB" gives ABA.
    for (int i = 0; i < 3; ++i)
        car[i] = i < c.size() ? c.at(i).unicode() : 'A' - 1;
    ++car[2];
    // The carry runs from right to left. It stops at the first letter, whose overflow is the wrap
    // tested just after.
    for (int i = 2; i > 0; --i)
        if (car[i] > 'Z') {
            car[i] = 'A';
            ++car[i - 1];
        }
    if (car[0] > 'Z') return QStringLiteral("AAA");
    QString r;
    // The clamp deals with a middle letter still below 'A': a stored "A" comes out as AAA.
    for (int i = 0; i < 3; ++i)
        r += QChar(std::clamp(car[i], static_cast<int>('A'), static_cast<int>('Z')));
    return r;
}

// Tells the next code without reserving it. Until mtEcrireCarLet stores it, another call gets the
// same answer; an absent record or an empty field starts the sequence at AAA.
QString mtLireCarLetSuiv()
{
    dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("DefSte"));
    const QString dernier
        = rs.Eof() ? QString() : core::TexteOuVide(core::ValeurChamp(rs, QStringLiteral("DernCarLett")));
    core::FermeRecordset(rs);
    return mtCalLettre(dernier);
}

// Stores the last code handed out. False means that the company record is absent or could not be
// saved, and the callers then give out no code.
bool mtEcrireCarLet(const QString& code)
{
    dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("DefSte"));
    if (rs.Eof()) {
        core::FermeRecordset(rs);
        return false;
    }
    core::EditeEnregistrementSimple(rs);
    rs(QStringLiteral("DernCarLett")) = code;
    rs(QStringLiteral("DateDerModif")) = vb::Variant(vb::Now());
    const bool ok = core::ValideEnregistrement(rs) == 0;
    core::FermeRecordset(rs);
    return ok;
}

// Accepts exactly three capitals from A to Z, so "AB" and "aab" are both refused.
bool CodeValide(const QString& code)
{
    if (code.size() != 3) return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

namespace {

    // The codes the account's lines bear.
    QSet<QString> codesDuCompte(const QString& compte)
    {
        QSet<QString> pris;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT DISTINCT CarLett FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(compte)
                + QStringLiteral(" AND CarLett <> ''"),
            dao::dbOpenSnapshot);
        // Codes are trimmed and put in capitals to compare equal with those mtCalLettre produces.
        for (; !rs.Eof(); rs.MoveNext())
            pris.insert(
                core::TexteOuVide(core::ValeurChamp(rs, QStringLiteral("CarLett"))).trimmed().toUpper());
        core::FermeRecordset(rs);
        return pris;
    }

    // `code` or, when the account bears it, the next code of the sequence it does not bear; ""
    // when it bears them all.
    QString codeLibre(QString code, const QSet<QString>& pris)
    {
        // If the account bears AAB and AAC, a search starting at AAB ends at AAD.
        for (int i = 0; i < NombreCodes; ++i) {
            if (!pris.contains(code)) return code;
            code = mtCalLettre(code);
        }
        return {};
    }

    // The next `n` codes of the sequence that no line of the account bears, the last stored as
    // handed out; fewer when the account's codes run out, none when the company record could not
    // be updated.
    QStringList prendCodes(const QString& compte, qsizetype n)
    {
        QSet<QString> pris = codesDuCompte(compte);
        QStringList codes;
        QString code = mtLireCarLetSuiv();
        while (codes.size() < n) {
            code = codeLibre(code, pris);
            if (code.isEmpty()) break;
            codes << code;
            // A code just taken counts as borne, so that a sequence coming full circle cannot give
            // it to a second set.
            pris.insert(code);
            code = mtCalLettre(code);
        }
        // Storing the last code is enough, as the sequence resumes after it. With ABC stored, ABE
        // borne by the account and two codes wanted, the result is ABD and ABF, and ABF is stored.
        // If that fails the codes are withdrawn, since another workstation could be given them as
        // well.
        if (!codes.isEmpty() && !mtEcrireCarLet(codes.last())) codes.clear();
        return codes;
    }

} // namespace

QString PrendCode(const QString& compte)
{
    QString code = mtLireCarLetSuiv();
    // The next code of the sequence is nearly always free on the account: one look for it. Only
    // when the account still carries it (after the wrap) are the account's codes read, once.
    if (!core::EstVide(core::ValeurRequete(QStringLiteral("SELECT TOP 1 Numero FROM Ecritures WHERE Compte = ")
            + jetsql::sqlTexte(compte) + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(code)))) {
        code = codeLibre(code, codesDuCompte(compte));
        if (code.isEmpty()) return {};
    }
    // An empty result means that no code may be used, because all are borne or because the new one
    // could not be stored. Callers have to test for it.
    return mtEcrireCarLet(code) ? code : QString();
}

// ================================================================ accounts

bool CompteLettrable(const QString& compte)
{
    // An account that is blank, unknown or without a value in FlCLet counts as not lettrable.
    if (compte.trimmed().isEmpty()) return false;
    const vb::Variant v = core::ValeurRequete(
        QStringLiteral("SELECT FlCLet FROM PlanCp WHERE Compte = ") + jetsql::sqlTexte(compte));
    return !core::EstVide(v) && core::ValNum(v) != 0;
}

QString ReserveCompte(const QString& compte, bool ignorePostePropre)
{
    const company::PostePropreIgnore postePropre(ignorePostePropre);
    return company::VerrouEnregistrement(OptionCompte, compte,
        { QString::number(OptionSaisieCompte), QString::number(OptionCompte), QString::number(OptionRapprochement),
            QString::number(OptionPointage) });
}

// Counterpart of ReserveCompte, under the same option. An empty account is ignored, so it can be
// called when nothing was reserved.
void LibereCompte(const QString& compte)
{
    if (!compte.isEmpty()) session::LibereOptionContexte(OptionCompte, compte);
}

// ================================================================ a set

namespace {

    // The lines of the numbers given, by number; a missing line is left out.
    QHash<long, LigneLettrage> litParNumero(const QList<long>& numeros)
    {
        QHash<long, LigneLettrage> lignes;
        // One read of the file for the whole selection, not one per line (outside the bracket,
        // each seek would open and close a read of its own).
        const dao::LectureGroupee lecture(db());
        dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("Ecritures"));
        // Seek needs this index, so it has to be set before the loop.
        rs.setIndex(QStringLiteral("Numero"));
        for (long n : numeros) {
            rs.Seek(QStringLiteral("="), n);
            if (!rs.NoMatch()) lignes.insert(n, lit(rs));
        }
        core::FermeRecordset(rs);
        return lignes;
    }

    // Puts the lines back in the order of the numbers asked for, which the hash does not keep. A
    // missing entry makes the list shorter, and that is how condition notices it.
    QList<LigneLettrage> lignesDe(const QList<long>& numeros, const QHash<long, LigneLettrage>& lues)
    {
        QList<LigneLettrage> lignes;
        for (long n : numeros)
            if (const auto i = lues.constFind(n); i != lues.cend()) lignes.append(*i);
        return lignes;
    }

    // Gives the first reason against lettering the set, or an empty text when there is none. The
    // tests on the data in hand come first, and `lettrable` is asked after them because it may
    // cost a query.
    QString condition(const QString& compte, const QList<LigneLettrage>& lignes, const QList<long>& numeros, bool ecart,
        const std::function<bool()>& lettrable)
    {
        if (lignes.isEmpty()) return QStringLiteral("Aucune écriture à lettrer.");
        // With entries 5, 6 and 7 asked for and 6 deleted, two lines face three numbers and the
        // set is refused.
        if (lignes.size() != QSet<long>(numeros.begin(), numeros.end()).size())
            return QStringLiteral("Une écriture de la sélection n'existe plus.");
        if (!lettrable()) return QStringLiteral("Le compte ") + compte + QStringLiteral(" n'est pas lettrable.");
        for (const LigneLettrage& l : lignes) {
            if (l.compte.compare(compte, Qt::CaseInsensitive) != 0)
                return QStringLiteral("L'écriture ") + QString::number(l.numero)
                    + QStringLiteral(" n'est pas sur le compte ") + compte + QLatin1Char('.');
            if (!l.carLett.isEmpty())
                return QStringLiteral("L'écriture ") + QString::number(l.numero) + QStringLiteral(" est déjà lettrée.");
        }
        // A set out of balance passes when it comes with a difference to write, since the
        // compensating voucher will bring it to zero.
        if (Solde(lignes).raw() != 0 && !ecart) return QStringLiteral("Les écritures sélectionnées ne sont pas soldées.");
        return {};
    }

    // Whether the account is lettrable, asked once, when a set first needs it.
    std::function<bool()> lettrableUneFois(const QString& compte)
    {
        // The answer is stored in the closure, so the sets of a batch must share one function
        // object. lettreLot makes a new one for its second check, and the account is then asked
        // about afresh.
        return [compte, reponse = std::optional<bool>()]() mutable {
            if (!reponse) reponse = CompteLettrable(compte);
            return *reponse;
        };
    }

    // The sets of one account given, all or nothing each, in one reservation of their vouchers and
    // one workstation-wide transaction: a set refused (a line lettered meanwhile, a voucher given
    // up) is left out and the others written. `issues` gets each set's outcome.
    void lettreLot(const QList<const Ensemble*>& ensembles, QList<Issue*> issues)
    {
        // The batch must not be empty, and its sets must agree on account, waiting text and
        // own-workstation setting, which are read from the first. LettreEnsembles groups them so.
        const QString& compte = ensembles.first()->compte;
        // A refused set has its entry in `issues` set to null, and every later step skips it. The
        // list is a copy of pointers, so the caller's list of outcomes keeps its elements.
        const auto refuse = [&issues](qsizetype i, const QString& refus, bool alerte = false) {
            issues[i]->refus = refus;
            if (alerte) core::AfficheStatutAlerte(refus);
            else core::AfficheStatut(refus);
            issues[i] = nullptr;
        };
        const auto numerosRetenus = [&] {
            QList<long> numeros;
            for (qsizetype i = 0; i < ensembles.size(); ++i)
                if (issues.at(i)) numeros += ensembles.at(i)->numeros;
            return numeros;
        };
        // Drops the sets that no longer qualify, each with its own reason, and returns the lines
        // of the others.
        const auto verifie = [&](const QHash<long, LigneLettrage>& lues, const std::function<bool()>& lettrable) {
            QList<LigneLettrage> toutes;
            for (qsizetype i = 0; i < ensembles.size(); ++i) {
                if (!issues.at(i)) continue;
                const Ensemble& e = *ensembles.at(i);
                const QList<LigneLettrage> lignes = lignesDe(e.numeros, lues);
                const QString refus = condition(e.compte, lignes, e.numeros, e.ecart.has_value(), lettrable);
                if (!refus.isEmpty()) refuse(i, refus);
                else toutes += lignes;
            }
            return toutes;
        };
        const auto restants = [&] { return std::count(issues.cbegin(), issues.cend(), nullptr) < issues.size(); };

        // This first check runs outside the transaction. It turns away hopeless sets early and
        // yields the lines whose vouchers must be reserved.
        QHash<long, LigneLettrage> lues = litParNumero(numerosRetenus());
        const QList<LigneLettrage> aReserver = verifie(lues, lettrableUneFois(compte));
        if (!restants()) return;
        PiecesReservees pieces;
        // A missing voucher costs the sets that use it and no others: with sets on vouchers 10 and
        // 11 and on voucher 12, the loss of 11 drops the first and leaves the second.
        if (!pieces.reserve(aReserver, ensembles.first()->attente, ensembles.first()->ignorePostePropre)) {
            for (qsizetype i = 0; i < ensembles.size(); ++i) {
                if (!issues.at(i)) continue;
                for (const LigneLettrage& l : lignesDe(ensembles.at(i)->numeros, lues))
                    if (pieces.refusees.contains(l.piece)) {
                        refuse(i, pieces.refus, true);
                        // The set's entry is null after the refusal, so a second refusal for
                        // another of its lines would write through a null pointer.
                        break;
                    }
            }
            if (!restants()) return;
        }
        QList<Issue*> faites;
        try {
            // Declared inside the try block, so the transaction ends before the handler runs. The
            // returns and errors on the way leave it without a call to valide.
            company::TransactionPoste transaction;
            if (!transaction.debutee()) {
                for (qsizetype i = 0; i < ensembles.size(); ++i)
                    if (issues.at(i)) issues[i]->refus = QStringLiteral("Lettrage abandonné : la transaction n'a pas pu commencer.");
                return;
            }
            // Read again inside the bracket: another workstation may have lettered a line meanwhile.
            lues = litParNumero(numerosRetenus());
            // The lines returned are not needed here, since the vouchers are already held. The
            // call is made to drop the sets that changed during the wait.
            verifie(lues, lettrableUneFois(compte));
            if (!restants()) return;
            // One code per set still in. Taking them inside the transaction ties the advance of
            // the sequence to the marks that use it.
            const QStringList codes = prendCodes(compte, issues.size() - std::count(issues.cbegin(), issues.cend(), nullptr));
            dao::Recordset rs = core::OuvreRecordsetTable(db(), QStringLiteral("Ecritures"));
            rs.setIndex(QStringLiteral("Numero"));
            qsizetype k = 0;
            for (qsizetype i = 0; i < ensembles.size(); ++i) {
                if (!issues.at(i)) continue;
                const Ensemble& e = *ensembles.at(i);
                // prendCodes may return fewer codes than asked for. The first sets are then served
                // in order and the rest refused; `k` moves on for served sets alone.
                if (k == codes.size()) {
                    refuse(i, QStringLiteral("Plus aucun code de lettrage n'est libre pour le compte ") + compte + QLatin1Char('.'));
                    continue;
                }
                const QString& code = codes.at(k++);
                const QList<LigneLettrage> lignes = lignesDe(e.numeros, lues);
                QList<long> numeros = e.numeros;
                const vb::Currency solde = Solde(lignes);
                // The new line joins the numbers to mark, so it bears the same code as the lines
                // it balances.
                if (solde.raw() != 0 && e.ecart) numeros.append(ecritEcart(compte, solde, *e.ecart, issues[i]->pieceEcart));
                // A set given without a date takes the latest date found among its own lines.
                const vb::Variant date = core::EstVide(e.date) ? dateLaPlusRecente(lignes) : e.date;
                for (long n : std::as_const(numeros))
                    marque(rs, n, code, e.type, date);
                // The outcome has its code but is not yet marked as done; that waits for the
                // commit.
                issues[i]->code = code;
                faites << issues.at(i);
            }
            core::FermeRecordset(rs);
            if (!transaction.valide()) {
                // The marks were not kept, so the codes and voucher numbers already noted must not
                // reach the caller.
                for (Issue* issue : std::as_const(faites)) {
                    issue->code.clear();
                    issue->pieceEcart = 0;
                    issue->refus = QStringLiteral("Lettrage abandonné : l'enregistrement n'a pas pu être validé.");
                }
                return;
            }
        } catch (const vb::Erreur& e) {
            // An error abandons every set of the batch still in play, even those already marked.
            // Sets refused earlier keep their own reason, as their entries are null.
            core::GereErreur(QStringLiteral("Lettrage (LE)"), e.numero(), e.description());
            for (qsizetype i = 0; i < ensembles.size(); ++i)
                if (issues.at(i)) {
                    issues[i]->code.clear();
                    issues[i]->pieceEcart = 0;
                    issues[i]->refus = QStringLiteral("Lettrage abandonné : ") + e.description();
                }
            return;
        }
        for (Issue* issue : std::as_const(faites)) {
            issue->fait = true;
            issue->refus.clear();
        }
        // The VAT-on-encashment register of the payments lettered, once the lettering is committed,
        // in a transaction of its own.
        for (Issue* issue : std::as_const(faites)) {
            // Each set has its own handler: the lettering is already committed, so a failure here
            // is reported and the next set goes on.
            try {
                entry::servicesEcritures().MajTvaEncaissementLettrage(compte, issue->code);
            } catch (const vb::Erreur& e) {
                core::GereErreur(QStringLiteral("Lettrage (TVA)"), e.numero(), e.description());
            }
        }
        if (!faites.isEmpty()) entry::PieceCourante();
    }

} // namespace

QList<LigneLettrage> LitLignes(const QList<long>& numeros)
{
    return lignesDe(numeros, litParNumero(numeros));
}

// Adds raw integer values, so the test against zero is exact. Lines of +120 and -120 give 0, and
// so does an empty list.
vb::Currency Solde(const QList<LigneLettrage>& lignes)
{
    qint64 s = 0;
    for (const LigneLettrage& l : lignes)
        s += l.solde.raw();
    return vb::Currency::fromRaw(s);
}

QString ConditionLettrage(
    const QString& compte, const QList<LigneLettrage>& lignes, const QList<long>& numeros, bool ecart)
{
    // Tells a caller beforehand whether a set would be accepted. The answer holds for the moment
    // it is given, and lettreLot makes its own checks again.
    return condition(compte, lignes, numeros, ecart, lettrableUneFois(compte));
}

Issue LettreEnsemble(const Ensemble& ensemble)
{
    return LettreEnsembles({ ensemble }).value(0);
}

QList<Issue> LettreEnsembles(const QList<Ensemble>& ensembles)
{
    // Sized in full at the start because lettreLot receives pointers to the elements, which growth
    // of the list could invalidate. Outcome i belongs to set i.
    QList<Issue> issues(ensembles.size());
    for (qsizetype debut = 0; debut < ensembles.size();) {
        // A run of exact sets of one account shares its bracket; a set with a compensating voucher
        // has its own.
        qsizetype fin = debut + 1;
        // Only neighbours are grouped. Sets on accounts A, A, B, A make three batches, and 250
        // exact sets on one account make batches of 100, 100 and 50.
        if (!ensembles.at(debut).ecart)
            while (fin < ensembles.size() && fin - debut < TailleLot && !ensembles.at(fin).ecart
                && ensembles.at(fin).compte == ensembles.at(debut).compte
                && ensembles.at(fin).ignorePostePropre == ensembles.at(debut).ignorePostePropre
                && ensembles.at(fin).attente == ensembles.at(debut).attente)
                ++fin;
        QList<const Ensemble*> lot;
        QList<Issue*> sorties;
        for (qsizetype i = debut; i < fin; ++i) {
            lot << &ensembles.at(i);
            sorties << &issues[i];
        }
        lettreLot(lot, sorties);
        debut = fin;
    }
    return issues;
}

// ================================================================ unlettering

bool mtDLettreEcritures(const QString& compte, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || compte.trimmed().isEmpty()) return false;
    // The lines are read before the update, which erases the code that identifies them. Their
    // vouchers and numbers are needed further on.
    QList<LigneLettrage> lignes;
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT * FROM Ecritures WHERE Compte = ") + jetsql::sqlTexte(compte)
            + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(c),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        lignes.append(lit(rs));
    core::FermeRecordset(rs);
    if (lignes.isEmpty()) return false;
    PiecesReservees pieces;
    if (!pieces.reserve(lignes,
            QStringLiteral("La pièce %1 (Journal %2, référence %3) est indisponible. Il faut la libérer afin que le "
                           "traitement continue."),
            false)) {
        // The reservation words its refusal for lettering; the two replacements turn it into the
        // message for unlettering.
        core::AfficheStatut(pieces.refus.replace(QStringLiteral("Lettrage"), QStringLiteral("Délettrage"))
                                .replace(QStringLiteral("lettrée"), QStringLiteral("délettrée")));
        return false;
    }
    try {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        // Clears the three fields that marque fills, with the same account and code as the search
        // above.
        core::ExecuteSQL(
            QStringLiteral("UPDATE Ecritures SET CarLett = '', TypeLett = '', DateLett = Null WHERE Compte = ")
            + jetsql::sqlTexte(compte) + QStringLiteral(" AND CarLett = ") + jetsql::sqlTexte(c));
        // Here the VAT register is updated inside the transaction. If one line's register entry
        // cannot be removed, the error prevents the commit, and the code stays on the lines.
        for (const LigneLettrage& l : std::as_const(lignes))
            if (!entry::servicesEcritures().SupprimeTvaEncaissement(l.numero, false))
                vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Le registre de TVA sur encaissement n'a pas pu être mis à jour."));
        if (!transaction.valide()) return false;
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Délettrage (DL)"), e.numero(), e.description());
        return false;
    }
    entry::PieceCourante();
    return true;
}

void installeLettrage()
{
    // Static because the entry code is given its address, which must remain valid after this
    // function returns.
    static ServicesLettrage services;
    entry::installeServicesEcritures(&services);
}

} // namespace lettering
