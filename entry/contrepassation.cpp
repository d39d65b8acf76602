/*
 * Creates the voucher that cancels an existing one, either with negated amounts on the same sides
 * or with debit and credit exchanged. The header is read first, then the right, the reservation
 * and the journal and date are checked by separate functions, each reporting its own refusal.
 * ContrePassePiece repeats none of these checks, so its caller must have made them and must
 * release the reservation afterwards. It builds the new header and lines in memory, stores them
 * with their automatic analytic splits in one transaction, and opens the windows for typed splits
 * only once that has succeeded.
 */
#include "entry/contrepassation.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "entry/repartitionmodele.h"
#include "platform/vb/erreur.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/comptage.h"
#include "session/acces.h"
#include "session/analytique.h"
#include "session/commandes.h"
#include "session/droits.h"

#include <cmath>

namespace entry {

namespace {

    // Compared exactly with the header's OrigineCreation, so it must stay identical to the stored
    // text.
    const QString kOrigineTransfert = QStringLiteral("Transfert comptable");

    bool estDate(const vb::Variant& v)
    {
        return !core::EstVide(v);
    }

    vb::Currency oppose(const vb::Variant& v)
    {
        // The sign is changed on the raw integer value, so no rounding can creep in between an
        // amount and its reversal.
        return vb::Currency::fromRaw(-MontantDe(v).raw());
    }

    bool litJournal(server::ClsJournal& j, const QString& code)
    {
        // The journal's own messages are switched off before Init, since the callers answer a
        // failure themselves: an empty date in one case, a refusal text in the other. A blank code
        // fails without a lookup.
        j.SetMessage(false);
        return !code.trimmed().isEmpty() && j.Init(code, server::ModeLecture);
    }

    // The account keeps analytic accounts; its standard split in `postes`, and in `aSaisir` whether
    // it asks for its split to be typed for each line (automatic distribution).
    bool compteAnalytique(
        const QString& compte, QList<session::PosteRepartition>* postes = nullptr, bool* aSaisir = nullptr)
    {
        server::ClsCompte c;
        c.SetMessage(false);
        // On false, neither output has been touched, so callers must initialise them.
        if (compte.isEmpty() || !c.Init(compte, server::ModeLecture) || !c.option(server::ClsCompte::CAna)) return false;
        if (aSaisir) *aSaisir = c.option(server::ClsCompte::SAna);
        // The split ends at the first blank slot; a post stored after a gap is ignored.
        if (postes)
            for (int j = 1; j <= server::ClsCompte::LignesAnalytiques && !c.vAposte(j).trimmed().isEmpty(); ++j)
                postes->append({ c.vAposte(j), c.vApourcent(j) });
        return true;
    }

    QList<LigneEcriture> lignesDe(long piece)
    {
        // The lines are copied into memory in line order and the table is closed before returning,
        // so the reversal does not read through a recordset while it writes to the same table. A
        // voucher without lines gives an empty list.
        QList<LigneEcriture> lignes;
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("PieceLigne"));
        rs.Seek(QStringLiteral(">="), static_cast<int>(piece));
        while (!rs.NoMatch() && !rs.Eof() && vb::CLng(rs(QStringLiteral("Piece")).Value()) == piece) {
            LigneEcriture l;
            LitLigneEcriture(rs, l);
            lignes.append(l);
            rs.MoveNext();
        }
        rs.Close();
        return lignes;
    }

} // namespace

bool LitPieceAContrePasser(long piece, EntetePiece& e)
{
    dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("Piece"));
    rs.Seek(QStringLiteral("="), static_cast<int>(piece));
    const bool trouvee = !rs.NoMatch();
    // When the voucher is not found, e keeps whatever the caller had in it, so the result must be
    // tested before using it.
    if (trouvee) {
        LitEntetePiece(rs, e);
        e.DeclarationTVA = QString();
    }
    rs.Close();
    return trouvee;
}

bool DroitContrePassation()
{
    if (session::OptionAutorisee(OptionSaisieEcritures)) return true;
    core::MsgBoite(QStringLiteral("!#L'accès à cette option ne@vous est pas autorisé."), QStringLiteral("Droit d'accès"));
    return false;
}

QString ReserveContrePassation(long piece)
{
    // The voucher is reserved under the entry option, with the deletion option passed as well, so
    // that a voucher being deleted elsewhere is not reversed meanwhile. The text returned is the
    // refusal, empty when the reservation is obtained.
    return session::VerifAccesPosteContexte(OptionSaisieEcritures, QString::number(piece), { OptionPieceSupprimee });
}

void LibereContrePassation(long piece)
{
    session::LibereOptionContexte(OptionSaisieEcritures, QString::number(piece));
}

vb::Variant DateContrePassation(const QString& journal, const vb::Variant& date)
{
    server::ClsJournal j;
    if (!litJournal(j, journal)) return {};
    // An empty date is passed on as such instead of going through DateSiecle; the answer is the
    // journal's. An empty result also means that the journal could not be read.
    vb::Variant d = estDate(date) ? core::DateSiecle(date) : vb::Variant();
    return j.DateSaisissable(d);
}

QString ControleContrePassation(const EntetePiece& reversee, const QString& journal, const vb::Variant& date)
{
    server::ClsJournal j;
    if (!litJournal(j, journal)) return QStringLiteral("!#Le journal n'existe pas.");
    const vb::Variant jourSaisi = core::DateSiecle(date);
    // The journal is given a copy, so the comparison below uses the day typed whatever
    // DateSaisissable does with its argument.
    vb::Variant d = jourSaisi;
    const vb::Variant ouverte = estDate(jourSaisi) ? j.DateSaisissable(d) : vb::Variant();
    // It is not enough that the journal answers with a date: if the 15th is asked for and it
    // answers with the 1st of the next month, the reversal is refused rather than silently moved.
    if (!estDate(ouverte) || JourDe(ouverte) != JourDe(jourSaisi)) return QStringLiteral("!#Le journal ne peut être mouvementé.");
    if (!core::EstVide(reversee.FlReport) && vb::CBool(reversee.FlReport))
        return QStringLiteral("!#Vous ne pouvez pas contrepasser@ une pièce de report.");
    return {};
}

EntetePiece EnteteContrePassee(
    const EntetePiece& reversee, const QString& journal, const vb::Variant& date, const QString& genre)
{
    // Starts from a full copy, so any header field not reset below is carried over, including one
    // added to EntetePiece later.
    EntetePiece e = reversee;
    // The old number must not reach EcritPiece; the new one is read from this same header once it
    // has been written.
    e.Piece = 0;
    e.Journal = journal;
    e.Date = core::DateSiecle(date);
    // For totals of 100 and 100, the negative kind gives -100 and -100 in the same columns; the
    // other kind exchanges the two columns and keeps their signs.
    if (genre == ContrePassationNegative) {
        e.Debit = oppose(reversee.Debit);
        e.Credit = oppose(reversee.Credit);
    } else {
        e.Debit = MontantDe(reversee.Credit);
        e.Credit = MontantDe(reversee.Debit);
    }
    // A voucher of its own: a simulation stays one, anything else is a draft, never validated,
    // printed or declared.
    e.Etat = !core::EstVide(reversee.Etat) && vb::CInt(reversee.Etat) == EtatSimulation ? EtatSimulation : EtatBrouillard;
    e.IdentDGI = 0;
    e.DateValid = vb::Variant();
    e.Edit = 0;
    e.Note = QString();
    e.DeclarationTVA = QString();
    // Only a transferred voucher loses its origin, since the reversal itself was not transferred;
    // other origins are kept.
    if (TexteDe(reversee.OrigineCreation) == kOrigineTransfert) {
        e.OrigineCreation = e.SessionCreation = e.OrigineLogiciel = e.OrigineDossier = e.OrigineTypePiece
            = e.Origineinfo = QString();
        e.OrigineIdentDGI = 0;
    }
    return e;
}

LigneEcriture LigneContrePassee(
    const LigneEcriture& reversee, const QString& journal, const vb::Variant& date, const QString& genre)
{
    LigneEcriture l;
    // Unlike the header, a line starts blank and takes only the fields listed here. Anything else,
    // such as its own number, keeps the value InitLigneEcriture gives it, so a new field must be
    // added here to be carried over.
    InitLigneEcriture(l);
    l.Reference = reversee.Reference;
    l.Compte = reversee.Compte;
    l.Montant = MontantDe(reversee.Montant);
    l.devMontant = MontantDe(reversee.devMontant);
    l.Sens = reversee.Sens;
    l.Signe = core::EstVide(reversee.Signe) ? vb::Variant(1) : reversee.Signe;
    l.LibManu = reversee.LibManu;
    l.TxTVA = reversee.TxTVA;
    l.Qte = reversee.Qte;
    l.Unite = reversee.Unite;
    l.Commentaire = reversee.Commentaire;
    l.Journal = journal;
    l.Date = core::DateSiecle(date);
    // Only one of amount and direction changes, as changing both would cancel out. A line of 100
    // with direction 1 becomes -100 with direction 1, or 100 with direction -1. A missing
    // direction counts as 1 when reversed.
    if (genre == ContrePassationNegative) {
        l.Montant = oppose(reversee.Montant);
        l.devMontant = oppose(reversee.devMontant);
    } else {
        l.Sens = -(core::EstVide(reversee.Sens) ? 1 : vb::CInt(reversee.Sens));
    }
    return l;
}

long ContrePassePiece(const EntetePiece& reversee, const QString& journal, const vb::Variant& date, const QString& genre)
{
    try {
        // Read again from the table by voucher number, so the lines are those stored now and not
        // those the caller may have displayed.
        const QList<LigneEcriture> anciennes = lignesDe(reversee.Piece);
        const bool ana100
            = company::GetPref(company::prefs::AnalytiqueCent).trimmed().toUpper() == QLatin1String("O");
        // When this is true the reversal still goes ahead, but the loop in the transaction skips
        // the split of each line. The warning is shown once, at the first analytic account found.
        const bool sansPosteDefaut
            = ana100 && company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed().isEmpty();
        // Shown before the transaction: nothing inside it waits on the user.
        if (sansPosteDefaut)
            for (const LigneEcriture& l : anciennes)
                if (compteAnalytique(TexteDe(l.Compte))) {
                    core::MsgBoite(QStringLiteral("!#Attention, il n'y a pas de poste analytique@ par défaut dans les "
                                                  "préférences. Aucune@ écriture analytique ne sera générée.@"));
                    break;
                }
        EntetePiece e = EnteteContrePassee(reversee, journal, date, genre);
        QList<LigneEcriture> lignes;
        for (const LigneEcriture& l : anciennes)
            lignes.append(LigneContrePassee(l, journal, date, genre));
        // Both results live outside the block below, so that the transaction has ended before any
        // message or split window appears.
        bool ecrite = false;
        QList<long> aSaisir;
        {
            server::TransactionPoste transaction;
            if (transaction.debutee() && EcritPiece(e, lignes)) {
                bool ok = true;
                // Runs after EcritPiece on the same list, because the splits refer to the stored
                // lines. Accounts that want a typed split are only noted by line number; the
                // others are split at once.
                for (LigneEcriture& l : lignes) {
                    QList<session::PosteRepartition> postes;
                    bool saisie = false;
                    if (sansPosteDefaut || !compteAnalytique(TexteDe(l.Compte), &postes, &saisie)) continue;
                    if (saisie)
                        aSaisir.append(l.Numero);
                    else
                        ok = ok && RepartitLigne(l, postes);
                }
                // After one failed split no further one is attempted, valide() is not called, and
                // the voucher is given up together with its lines.
                ecrite = ok && transaction.valide();
            }
        }
        if (!ecrite) {
            core::MsgBoite(QStringLiteral("!Le traitement n'a pu être effectué."));
            return 0;
        }
        // The split typed by the user, line by line, once the voucher is stored: the split window
        // waits on the user, which the transaction must not.
        for (long numero : aSaisir)
            session::OuvreFenetreParNom(QStringLiteral("FrmRepAna"), { QVariant(), QVariant::fromValue(numero), QVariant(), 1 });
        core::MsgBoite(QStringLiteral("iLe traitement a été effectué avec succés.@La pièce ") + QString::number(e.Piece)
            + QStringLiteral(" a été créée."));
        return e.Piece;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Contrepassation (ContrePassePiece)"));
        return 0;
    }
}

} // namespace entry
