/*
 * Imports a trial balance from a semicolon-separated text file into the accounts' N-1 amounts. The
 * bytes are cut into lines, each line is split and checked, repeated accounts are reduced to one
 * row, and the totals are compared, all before a transaction is opened. The accounts are then
 * written inside that transaction, followed by the suspense account when debit and credit differ.
 * The result is marked as written only once the transaction has been validated.
 */
#include "exports/importbalance.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "exports/disposition.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "server/clscompte.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace exports {

namespace {

    const QString kNonImporte = QStringLiteral("@L'import n'a pas été effectué.");
    constexpr int kPasProgression = 20;

    // Takes off one enclosing pair only; the size test keeps a lone quote from counting as both
    // the opening and the closing one.
    QString sansGuillemets(const QString& t)
    {
        return t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"') ? t.mid(1, t.size() - 2) : t;
    }

    // An amount of the file; nothing when it does not fit the currency type.
    std::optional<vb::Currency> montant(const QString& texte)
    {
        const double v = core::ValDecimale(vb::Variant(texte.trimmed()));
        // Well inside the type, so that the sums of a whole file can be checked.
        if (!(std::abs(v) < 1e11)) return std::nullopt;
        return vb::Currency::fromDouble(v);
    }

    // Preference PAFFN1 set for a scope, its value put back when the scope ends, however.
    class PreferenceTemporaire
    {
    public:
        PreferenceTemporaire(const QString& code, const QString& valeur)
            : m_code(code)
            , m_avant(company::GetPref(code))
        {
            ecrit(valeur);
        }
        ~PreferenceTemporaire() { retablit(); }
        void retablit()
        {
            if (m_fait) return;
            // Set before the write, so a restore that fails is not tried again by the destructor.
            m_fait = true;
            // The destructor comes through here, possibly while another exception is unwinding,
            // and an exception leaving it would end the program.
            try {
                ecrit(m_avant);
            } catch (const vb::Erreur&) {
            }
        }

    private:
        void ecrit(const QString& valeur)
        {
            // The Parametre store is emptied before each write, for the temporary value as well as
            // for the restored one.
            company::preferences().Parametre.clear();
            company::PutPref(m_code, valeur);
        }
        QString m_code, m_avant;
        bool m_fait = false;
    };

    // Records the account, tells the refusal and returns false, so a caller can return its result
    // directly.
    bool refuse(server::ClsCompte& c, const QString& compte, ResultatImportBalance& r)
    {
        r.compteEnEchec = compte;
        core::MsgBoite(QStringLiteral("!#Le compte ") + compte + QStringLiteral(" n'a pas pu être mis à jour.")
            + (c.VErreur().isEmpty() ? QString() : QStringLiteral("@") + c.VErreur()) + kNonImporte);
        return false;
    }

    // The account loaded, or prepared when the chart lacks it; silent, the import telling a
    // refusal itself (the object's first load switches its messages back on).
    void charge(server::ClsCompte& c, const QString& compte)
    {
        if (!c.Init(compte, server::ModeLecture)) c.Init(compte, server::ModeCreation);
        // Has to stay after Init, since a first load would undo an earlier SetMessage(false).
        c.SetMessage(false);
    }

    // The account's label and N-1 amounts in one update (created when the chart lacks it).
    bool ecritCompte(server::ClsCompte& c, const LigneBalance& l, ResultatImportBalance& r)
    {
        charge(c, l.compte);
        c.setCompte(l.compte);
        c.setNom(l.libelle);
        // Index 3 holds the N-1 amounts; the suspense account in ImporteBalance uses the same one.
        c.setDebit(3, l.montantDebit);
        c.setCredit(3, l.montantCredit);
        c.setImportBalance(true);
        if (c.MajDansLot() == server::MajRefusee) return refuse(c, l.compte, r);
        return true;
    }

} // namespace

// Returns the line cleaned, or an empty LigneBalance as the sign of refusal, which LitBalance
// drops without a message.
LigneBalance ControleLigne(LigneBalance l)
{
    l.compte = l.compte.trimmed();
    // Nine characters are required but only the first two must be digits, so an account such as
    // 41ABCDEFG passes. The next test leaves out classes 6 and 7, the expenses and income of the
    // French chart.
    const bool numerique = l.compte.size() == 9 && l.compte.at(0).isDigit() && l.compte.at(1).isDigit();
    if (!numerique || l.compte.startsWith(u'6') || l.compte.startsWith(u'7') || l.libelle.isEmpty() || l.debit.isEmpty())
        return {};
    l.libelle = sansGuillemets(l.libelle).leftJustified(30, u' ', true);
    const std::optional<vb::Currency> d = montant(sansGuillemets(l.debit));
    const std::optional<vb::Currency> c = montant(sansGuillemets(l.credit));
    if (!d || !c) return {};
    // Only the net is kept, on one side: debit 150 and credit 50 give debit 100 and credit 0,
    // while 50 and 150 give credit 100. Equal amounts leave nothing to carry and the line is
    // refused. The bound in montant keeps this subtraction from overflowing.
    const qint64 net = d->raw() - c->raw();
    if (net == 0) return {};
    l.montantDebit = vb::Currency::fromRaw(net > 0 ? net : 0);
    l.montantCredit = vb::Currency::fromRaw(net < 0 ? -net : 0);
    // The texts are rewritten from the netted amounts, so they agree with what will be imported.
    l.debit = FormeSimple(l.montantDebit.toDouble());
    l.credit = FormeSimple(l.montantCredit.toDouble());
    return l;
}

LigneBalance DecoupeLigne(const QString& ligne)
{
    LigneBalance l;
    QString* champs[] = { &l.compte, &l.libelle, &l.debit };
    qsizetype debut = 0;
    for (QString* champ : champs) {
        // For 101000000;Capital;150,00;50,00 the loop takes the first three fields and leaves
        // 50,00 as the credit. indexOf gives -1 when no separator is left, which the test below
        // catches together with an empty field.
        const qsizetype fin = ligne.indexOf(u';', debut);
        // A missing separator, or one right after the previous: the line is not an account's.
        if (fin <= debut) return {};
        *champ = ligne.mid(debut, fin - debut);
        debut = fin + 1;
    }
    l.credit = ligne.mid(debut);
    // Drops one trailing character that is not a digit, such as a closing separator: "50,00;"
    // becomes "50,00".
    if (!l.credit.isEmpty() && !l.credit.back().isDigit()) l.credit.chop(1);
    return ControleLigne(std::move(l));
}

LectureBalance LitBalance(const QByteArray& contenu)
{
    LectureBalance r;
    if (contenu.size() > TailleMaxFichierBalance) {
        r.erreur = QStringLiteral("!#Le fichier dépasse 64 Mo : ce n'est pas une balance.");
        return r;
    }
    long numero = 0;
    qsizetype debut = 0;
    const qsizetype n = contenu.size();
    r.lignes.reserve(contenu.count('\n') + 1);
    while (debut < n) {
        qsizetype fin = debut;
        while (fin < n && contenu[fin] != '\r' && contenu[fin] != '\n')
            ++fin;
        // Blank lines are counted too, so the number in the message matches the one a text editor
        // shows.
        ++numero;
        if (fin - debut > LongueurMaxLigneBalance) {
            // The lines already read are dropped, so an error never comes with a partial list.
            r.lignes.clear();
            r.erreur = QStringLiteral("!#La ligne ") + QString::number(numero)
                + QStringLiteral(" du fichier dépasse 4 Ko : ce n'est pas une ligne de balance.");
            return r;
        }
        if (fin > debut) {
            LigneBalance l = DecoupeLigne(
                codepage::decode(contenu.constData() + debut, fin - debut, codepage::Page::Windows1252));
            if (l.acceptee()) r.lignes.append(std::move(l));
        }
        // CR LF, CR alone or LF alone end the line.
        if (fin < n && contenu[fin] == '\r' && fin + 1 < n && contenu[fin + 1] == '\n') ++fin;
        debut = fin + 1;
    }
    return r;
}

LectureBalance LitFichierBalance(const QString& chemin)
{
    LectureBalance r;
    QFile f(win::cheminLinux(chemin));
    if (!QFileInfo(f.fileName()).isFile()) {
        r.erreur = QStringLiteral("!#Fichier non trouvé");
        return r;
    }
    // Tested before opening, so an oversized file is refused without being read.
    if (f.size() > TailleMaxFichierBalance) {
        r.erreur = QStringLiteral("!#Le fichier dépasse 64 Mo : ce n'est pas une balance.");
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.erreur = QStringLiteral("!#Le fichier ") + chemin + QStringLiteral(" ne peut pas être lu.@") + f.errorString();
        return r;
    }
    return LitBalance(f);
}

// The extra byte lets the overload above see that the content passes the bound and refuse it,
// rather than accept a truncated file.
LectureBalance LitBalance(QIODevice& fichier)
{
    // A read reserves what it asks for: ask for what the file holds, one byte past the bound at most.
    return LitBalance(fichier.read(std::min(fichier.size(), TailleMaxFichierBalance + 1)));
}

QList<LigneBalance> LignesRetenues(const QList<LigneBalance>& lignes)
{
    QHash<QString, qsizetype> places;
    places.reserve(lignes.size());
    // This first pass only counts the distinct accounts; the zero positions are never read.
    for (const LigneBalance& l : lignes)
        places.insert(l.compte, 0);
    // Each account once, the usual case: the list as it is.
    if (places.size() == lignes.size()) return lignes;
    places.clear();
    QList<LigneBalance> r;
    r.reserve(lignes.size());
    for (const LigneBalance& l : lignes) {
        const auto it = places.constFind(l.compte);
        if (it != places.constEnd()) {
            // The last row of an account wins but keeps the place of the first: A=1, B=2, A=3
            // gives A=3, B=2.
            r[*it] = l;
            continue;
        }
        places.insert(l.compte, r.size());
        r << l;
    }
    return r;
}

TotauxBalance Totaux(const QList<LigneBalance>& lignes)
{
    TotauxBalance t;
    qint64 d = 0, c = 0;
    // Sums the raw integers with an overflow check at each addition; on overflow the totals are
    // left unset, so debordement must be tested before they are used.
    for (const LigneBalance& l : lignes)
        if (__builtin_add_overflow(d, l.montantDebit.raw(), &d) || __builtin_add_overflow(c, l.montantCredit.raw(), &c)) {
            t.debordement = true;
            return t;
        }
    t.debit = vb::Currency::fromRaw(d);
    t.credit = vb::Currency::fromRaw(c);
    return t;
}

QString MessageDesequilibre(const QString& compteAttente)
{
    return QStringLiteral("i#La pièce de report à nouveau générée à partir@de cette balance est déséquilibrée.@Le compte ")
        + compteAttente + QStringLiteral(" sera imputé du montant@de ce déséquilibre.");
}

ResultatImportBalance ImporteBalance(const QString& chemin, const std::function<void(long, long)>& progression)
{
    ResultatImportBalance r;
    const LectureBalance lu = LitFichierBalance(chemin);
    if (!lu.erreur.isEmpty()) {
        core::MsgBoite(lu.erreur + kNonImporte);
        return r;
    }
    const QList<LigneBalance> lignes = LignesRetenues(lu.lignes);
    if (lignes.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Le format du fichier n'est pas correct.") + kNonImporte);
        return r;
    }
    const TotauxBalance totaux = Totaux(lignes);
    if (totaux.debordement) {
        core::MsgBoite(QStringLiteral("!#Les montants du fichier sont trop grands.") + kNonImporte);
        return r;
    }
    // Told before anything is written.
    QString attente;
    // From here on, a non-empty attente means that the balance is uneven and that the suspense
    // account has to be written at the end.
    if (totaux.debit != totaux.credit) {
        attente = company::GetPref(company::prefs::CompteAttente).trimmed();
        if (attente.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#La pièce de report à nouveau générée à partir@de cette balance est déséquilibrée,@")
                + QStringLiteral("et aucun compte d'attente n'est paramétré dans les préférences.") + kNonImporte);
            return r;
        }
        core::MsgBoite(MessageDesequilibre(attente));
    }

    core::SablierEcran sablier;
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return r;
    server::ClsCompte c;
    c.SetMessage(false);
    const long total = long(lignes.size());
    {
        // The inner block puts PAFFN1 back before the suspense account is written and the
        // transaction validated; an early return restores it too, before the transaction object is
        // destroyed.
        PreferenceTemporaire paffn1(QStringLiteral("PAFFN1"), QStringLiteral("N"));
        if (progression) progression(0, total);
        QStringList comptes;
        comptes.reserve(lignes.size());
        for (const LigneBalance& l : lignes)
            comptes << l.compte;
        // The accounts whose rows only take their label and amounts skip the object's load.
        server::MajReportsN1EnLot lot(comptes);
        for (const LigneBalance& l : lignes) {
            // The quick batch write is tried first; only when it declines the row does ecritCompte
            // load the account and update it.
            if (!lot.ecrit(l.compte, l.libelle, l.montantDebit, l.montantCredit) && !ecritCompte(c, l, r)) {
                // The count goes back to zero on each failure after the writes began, so it never
                // reports accounts from an import that was not validated.
                r.comptes = 0;
                return r;
            }
            ++r.comptes;
            if (r.comptes % kPasProgression == 0) {
                if (progression) progression(r.comptes, total);
                core::ecran().DoEvents();
            }
        }
        // Reports the end even when the total is not a multiple of the step: 45 accounts give 0,
        // 20, 40, then 45.
        if (progression) progression(r.comptes, total);
    }
    if (!attente.isEmpty()) {
        charge(c, attente);
        c.setCompte(attente);
        // An account that already has a name keeps it.
        if (c.vNom().trimmed().isEmpty()) c.setNom(QStringLiteral("Compte d'attente"));
        c.setImportBalance(true);
        // The gap goes to the lighter side: debits of 1000 against credits of 900 put 100 in
        // credit, and both sides then total 1000.
        const qint64 ecart = totaux.debit.raw() - totaux.credit.raw();
        c.setDebit(3, vb::Currency::fromRaw(ecart < 0 ? -ecart : 0));
        c.setCredit(3, vb::Currency::fromRaw(ecart > 0 ? ecart : 0));
        if (c.MajDansLot() == server::MajRefusee) {
            refuse(c, attente, r);
            r.comptes = 0;
            return r;
        }
    }
    if (!transaction.valide()) {
        r.comptes = 0;
        return r;
    }
    r.ecrit = true;
    return r;
}

} // namespace exports
