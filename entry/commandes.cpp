/*
 * Turns the entry window's state into decisions and carries out the operations that need the
 * database. The first functions are pure: focus and flags give button states, font sizes give
 * marker geometry, scroll positions give keystrokes, and nothing is kept between calls. The band
 * preferences pass through one pair of helpers that read and write the workstation's section of
 * the ini file. Deleting a voucher chains the right, the reservation, the check of other
 * workstations' tasks and then the deletion. Inserting a line takes two steps: codes are computed
 * in memory, then the stored lines are renumbered in one transaction.
 */
#include "entry/commandes.h"

#include "company/reservations.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "server/comptage.h"
#include "session/acces.h"

#include <cmath>

namespace entry {

// ---------------------------------------------------------------------------------------------

QList<QPair<int, bool>> DisponibiliteBoutons(const ContexteBoutons& c)
{
    // One-letter flags keep the table below readable as a truth table. No zone flag is set for
    // ZoneFocus::Autre, so there only the note button and, for an unlocked voucher that is not
    // new, the create button stay available.
    const bool H = c.zone == ZoneFocus::Entete;
    const bool B = c.zone == ZoneFocus::Bande;
    const bool C = c.zone == ZoneFocus::Champs;
    const bool G = c.zone == ZoneFocus::Grille;
    const bool L = c.verrouille;
    const bool N = c.nouvelle;
    // Each pair is a button index and its state, so a button absent from the list has no state
    // decided here. Pièces, for example, is available in the grid only for a new voucher with no
    // automatic one being filled, but from the band without those conditions.
    return {
        { 11, G }, // "&Insérer;F9"
        { 12, G }, // "&Suppr.;F10"
        { 3, G }, // "C&ompl..;F6"
        { 1, G || C }, // "&Valider;F2"
        { 6, B && !L }, // "&Suppr.;Suppr."
        { 27, B && !L }, // "Aller à"
        { 20, B || G }, // "&Analytiq."
        { 21, B || G }, // "Lettrage;F3"
        { 23, (B || G) && !L }, // "Consultation"
        { 22, (B || G) && c.lienFinancier }, // "Echéan.;F5"
        { 28, (B || G) && c.encaissement }, // "TVA / Encaissement"
        { 9, !H }, // "&Note;F12"
        { 5, B || ((G || C) && N && !c.modeleEnCours) }, // "&Pièces"
        { 2, (H || B || !N) && !L }, // "&Créer;Inser"
    };
}

// ---------------------------------------------------------------------------------------------

std::optional<Marqueur> MarqueurInfo(QChar code)
{
    // The letter colour goes with the box: white on the dark boxes, black on the light ones. The
    // letter drawn is not necessarily the code received: G shows an E and C shows a T, told apart
    // from the real E and T by box colour. The match is case-sensitive.
    const long blanc = vb::RGB(255, 255, 255);
    const long noir = 0;
    switch (code.unicode()) {
    case u'S':
        return Marqueur { vb::RGB(128, 0, 128), blanc, u'S' };
    case u'N':
        return Marqueur { vb::RGB(255, 0, 0), blanc, u'N' };
    case u'A':
        return Marqueur { vb::RGB(0, 255, 255), noir, u'A' };
    case u'E':
        return Marqueur { vb::RGB(255, 255, 0), noir, u'E' };
    case u'B':
        return Marqueur { vb::RGB(128, 128, 0), blanc, u'B' };
    case u'L':
        return Marqueur { vb::RGB(0, 255, 0), noir, u'L' };
    case u'R':
        return Marqueur { vb::RGB(255, 255, 255), noir, u'R' };
    case u'T':
        return Marqueur { vb::RGB(0, 0, 255), blanc, u'T' };
    case u'G': // due dates kept in the financial module
        return Marqueur { vb::RGB(255, 192, 255), noir, u'E' };
    case u'C': // VAT on encashment
        return Marqueur { vb::RGB(0, 128, 0), blanc, u'T' };
    default:
        return std::nullopt;
    }
}

PoliceMarqueurs PoliceDesMarqueurs(double tailleBande)
{
    // Thresholds apply to the band size less 2. A band of 12 gives 10, hence 9.75; a band of 10
    // gives 8, hence 8.25; a band of 9 gives 7 in Small Fonts. The floor of 4 catches very small
    // sizes, including 0.
    const double taille = tailleBande - 2;
    if (taille >= 10) return { QStringLiteral("MS Sans Serif"), 9.75 };
    if (taille >= 8) return { QStringLiteral("MS Sans Serif"), 8.25 };
    return { QStringLiteral("Small Fonts"), std::max(4.0, std::floor(taille)) };
}

BoiteMarqueur BoiteDeMarqueur(int x, int largeurA, int haut, int bas)
{
    // With a cell from 0 to 20 and an A of 8, w is 11 and h is 16, so the box is widened to 14, as
    // wide as it is high (2 to 16). With an A of 15, w is 18 and is used as it is.
    const int w = largeurA + 3;
    const int h = (bas - 2) - (haut + 2);
    return { x, haut + 2, w < h ? x + h - 2 : x + w, bas - 4 };
}

int HauteurLigneBande(double hauteurA)
{
    // The parity test comes after rounding: a height of 12 gives 15, then 16, while 13 gives 16
    // directly.
    const int h = static_cast<int>(std::lround(hauteurA + 3));
    return h % 2 ? h + 1 : h;
}

// ---------------------------------------------------------------------------------------------

namespace {
    const QString kCleCouleur = QStringLiteral("SaisieForeColor");
    const QString kCleNom = QStringLiteral("SaisieFontName");
    const QString kCleTaille = QStringLiteral("SaisieFontSize");
    const QString kCleGras = QStringLiteral("SaisieFontBold");
    const QString kCleItalique = QStringLiteral("SaisieFontItalic");

    // Trimming removes the leading blank that nombreTexte puts before positive values, so what
    // ecris stores can be read back.
    QString lis(const QString& cle) { return core::LitIniAux(core::SectionPoste(), cle).trimmed(); }
    void ecris(const QString& cle, const QString& valeur) { core::EcritIniAux(core::SectionPoste(), cle, valeur); }
    // As a number-to-text conversion writes it: a leading blank for positive values.
    QString nombreTexte(long n) { return n >= 0 ? u' ' + QString::number(n) : QString::number(n); }
} // namespace

long CouleurBande()
{
    // A missing key reads as empty text, which fails the conversion and falls back to 0. The upper
    // bound is the largest value three colour bytes can hold.
    bool ok = false;
    const long couleur = lis(kCleCouleur).toLong(&ok);
    return ok && couleur >= 0 && couleur <= 0xFFFFFF ? couleur : 0;
}

void EcritCouleurBande(long couleur)
{
    ecris(kCleCouleur, nombreTexte(couleur));
}

PoliceBande LitPoliceBande()
{
    PoliceBande p;
    p.nom = lis(kCleNom);
    // The name decides for the whole font: without it the size and style keys are not even read,
    // and the defaults of the structure are returned.
    if (p.nom.isEmpty()) return p;
    p.taille = core::ValNum(lis(kCleTaille));
    p.gras = core::ValNum(lis(kCleGras)) != 0;
    p.italique = core::ValNum(lis(kCleItalique)) != 0;
    return p;
}

void EcritPoliceBande(const PoliceBande& police)
{
    ecris(kCleNom, police.nom);
    // The size is stored as a whole number, so 8.25 is written as 8 and read back as 8.
    ecris(kCleTaille, nombreTexte(std::lround(police.taille)));
    // True is written as -1, but the reader accepts any non-zero number.
    ecris(kCleGras, nombreTexte(police.gras ? -1 : 0));
    ecris(kCleItalique, nombreTexte(police.italique ? -1 : 0));
}

int DeplacementMolette(int rotation)
{
    // One wheel notch is 120. Smaller rotations are dropped rather than accumulated, and a larger
    // one such as 240 still moves by a single voucher.
    if (std::abs(rotation) < 120) return 0;
    return rotation > 0 ? -1 : -2;
}

QString TouchesDefilement(int valeur, int courante, int derniere)
{
    if (valeur == courante) return {};
    if (valeur == derniere) return QStringLiteral("{PGDN}");
    if (valeur == 1) return QStringLiteral("{PGUP}");
    return valeur < courante ? QStringLiteral("{UP %1}").arg(courante - valeur)
                             : QStringLiteral("{DOWN %1}").arg(valeur - courante);
}

QString TitreNote(long piece, bool numeroVisible)
{
    QString titre = QStringLiteral("Note pièce ");
    if (numeroVisible) titre += QStringLiteral("N°") + QString::number(piece);
    return titre;
}

Consultation CibleConsultation(const QString& compte, const QString& journal, const QString& e36)
{
    Consultation c { compte, journal };
    const QString choix = e36.trimmed().toUpper();
    // Clearing a field widens the consultation: no journal for O, no account for J. Any other
    // value, including an empty one, keeps both.
    if (choix == QLatin1String("O")) c.journal.clear();
    else if (choix == QLatin1String("J")) c.compte.clear();
    return c;
}

// ---------------------------------------------------------------------------------------------

namespace {

    // The first task of another workstation that letters or reconciles an account or the journal
    // of one of the voucher's lines: its message, "" when none.
    QString conflitLignes(long piece, dao::Recordset* rsLignes)
    {
        // The caller's recordset is used when given, and its index and position are changed by
        // this search. Otherwise a local one is opened for the duration of the call.
        dao::Recordset propre;
        if (!rsLignes) propre = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
        dao::Recordset& lig = rsLignes ? *rsLignes : propre;
        lig.setIndex(QStringLiteral("PieceLigne"));
        // The empty line code sorts before the real ones, so the search lands on the voucher's
        // first line; the loop then stops as soon as the voucher number changes.
        lig.Seek(QStringLiteral(">="), static_cast<int>(piece), QString());
        const auto cle = [](int option, const vb::Variant& v) -> QString {
            return QString::number(option) + u'=' + (core::EstVide(v) ? QString() : vb::CStr(v));
        };
        while (!lig.NoMatch() && !lig.Eof() && static_cast<long>(core::ValNum(lig(QStringLiteral("Piece")).Value())) == piece) {
            const vb::Variant compte = lig(QStringLiteral("Compte")).Value();
            const vb::Variant journal = lig(QStringLiteral("Journal")).Value();
            const QList<QPair<QString, bool>> cles = {
                { cle(OptionCompteLettre, compte), true },
                { cle(46, compte), false },
                { cle(47, compte), false },
                { cle(51, journal), false },
                { cle(50, journal), false },
            };
            // Keys are tested one at a time, not as one list, because the message depends on which
            // key conflicts: lettering for the first, bank reconciliation for the others.
            for (const auto& [c, lettrage] : cles) {
                const QString tache = session::TacheEnConflit({ c });
                if (tache.isEmpty()) continue;
                return tache
                    + (lettrage ? QStringLiteral("@Le poste ci-dessus est en cours@ de lettrage.")
                                : QStringLiteral("@Le poste ci-dessus est en cours@ de rapprochement bancaire."));
            }
            lig.MoveNext();
        }
        return {};
    }

} // namespace

bool SupprimePieceSaisie(long piece, dao::Recordset* rsEntetes, dao::Recordset* rsLignes)
{
    // The right is tested before anything is reserved, so this refusal has nothing to release.
    if (!session::OptionDisponible(OptionPieceSupprimee)) {
        core::MsgBoite(QStringLiteral("!#Vous n'avez pas les droits nécessaires@ pour supprimer la pièce."));
        return false;
    }
    const QString n = QString::number(piece);
    // A voucher open on another workstation (key 25) is not deleted either.
    const QString refus = company::VerrouEnregistrement(OptionPieceSupprimee, n, { QString::number(OptionPieceEditee) });
    if (!refus.isEmpty()) {
        core::MsgBoite(refus + QStringLiteral("@@Avant de supprimer cette pièce, il faut@") + QStringLiteral("la libérer."),
            QStringLiteral("Suppression ") + n + QStringLiteral(" refusée"));
        return false;
    }
    // Declared only after the reservation succeeded, so a refused request does not release it.
    // From here on, each return and any exception releases it, and on the normal path that happens
    // after SupprimePiece has finished.
    struct Liberation
    {
        QString piece;
        ~Liberation() { session::LibereOptionContexte(OptionPieceSupprimee, piece); }
    } liberation { n };
    const QString conflit = conflitLignes(piece, rsLignes);
    if (!conflit.isEmpty()) {
        core::MsgBoite(conflit, QStringLiteral("Suppression impossible"));
        return false;
    }
    return SupprimePiece(piece, rsEntetes, rsLignes);
}

// ---------------------------------------------------------------------------------------------

QStringList CodesApresInsertion(const QStringList& codes, int position)
{
    QStringList nouveaux;
    // Each code is derived from the one just computed, not from the code the following line has
    // now. Where the old codes had gaps, a line can therefore move down as well as up.
    QString code = position > 0 ? codes.value(position - 1) : QString();
    // The bound is inclusive because the new line is counted: three codes and position 1 give
    // three results, one for the new line and two for its followers. A position beyond the size
    // gives an empty list, just as when codes run out.
    for (int i = position; i <= codes.size(); ++i) {
        code = CodeSuivant(code);
        if (code.isEmpty()) return {};
        nouveaux << code;
    }
    return nouveaux;
}

bool RenumeroteLignes(const QList<LigneRenumerotee>& lignes)
{
    // Leaving before valide() gives up the whole transaction, including the lines already updated.
    // On an exception the transaction is destroyed before the handler runs, so the error is
    // reported outside it.
    try {
        server::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        // A line gone meanwhile (deleted on another workstation) leaves every code as it was.
        const auto ecrit = [](const LigneRenumerotee& l) {
            return server::executeCompte(QStringLiteral("UPDATE Ecritures SET Ligne = ") + jetsql::sqlTexte(l.nouveau)
                       + QStringLiteral(" WHERE Numero = ") + QString::number(l.numero))
                == 1;
        };
        // Lines whose code does not change match neither loop and are not written, so their
        // disappearance is not noticed here.
        for (const LigneRenumerotee& l : lignes)
            if (l.nouveau < l.ancien && !ecrit(l)) return false;
        // Going backwards frees each code before it is needed: for AAB, AAC becoming AAC, AAD, the
        // second line moves to AAD first, then the first takes AAC.
        for (auto it = lignes.crbegin(); it != lignes.crend(); ++it)
            if (it->nouveau > it->ancien && !ecrit(*it)) return false;
        return transaction.valide();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie écritures (Insertion)"));
        return false;
    }
}

} // namespace entry
