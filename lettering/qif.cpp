/*
 * Reads a QIF bank statement and adds its movements to the Releve table under the bank account of
 * a journal. ImportFichierQIF checks the file and hands its bytes to LitQIF, which takes the lines
 * one by one, fills an EnCours field by field and lets termine store or refuse it at each "^" and
 * at the end of the text. Most faults are gathered so that several can be shown at once; a few end
 * the reading. The table is opened after the whole text has been accepted, and the records are
 * added under a single transaction.
 */
#include "lettering/qif.h"

#include "company/transaction.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "deferred/requete.h"
#include "lettering/rapprochement.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace lettering {

namespace {

    constexpr int LongueurLibelle = 60;
    constexpr int LongueurNumero = 15;

    const QString kQifImpossible
        = QStringLiteral("!#Importation du fichier QIF impossible, veuillez modifier le paramétrage du fichier.");
    const QString kQifProbleme = QStringLiteral("Problème lors de l'import");

    QString enLigne(int numero, const QString& texte)
    {
        return QStringLiteral("Ligne ") + QString::number(numero) + QStringLiteral(" : ") + texte;
    }

    QString autres(int n)
    {
        return QStringLiteral("... et ") + QString::number(n) + QStringLiteral(" autres");
    }

    // Lists a fault, or counts it past the first ErreursListeesQIF.
    void signale(LectureQIF& l, const QString& texte)
    {
        if (l.nombreErreurs++ < ErreursListeesQIF) l.erreurs << texte;
    }

    // The list closed by the count of the faults left out.
    LectureQIF& complete(LectureQIF& l)
    {
        // With 23 faults of which 20 are listed, this adds "... et 3 autres". The list then holds
        // one line more than the faults it names, so nombreErreurs is the figure to count with.
        if (l.nombreErreurs > l.erreurs.size()) l.erreurs << autres(l.nombreErreurs - int(l.erreurs.size()));
        return l;
    }

    // One movement being read, with what it has been given.
    struct EnCours
    {
        MouvementQIF m;
        bool date = false;
        bool montant = false;
        bool vide = true;
        bool faute = false; // a field of it was refused already
    };

    // Closes the movement being read and leaves c blank for the next. An untouched c is dropped
    // without a fault, which covers a text whose last movement already had its "^"; one with a
    // refused field is dropped too, its fault being counted already. When both date and amount are
    // missing, just the date is reported.
    void termine(EnCours& c, int ligne, LectureQIF& l)
    {
        if (c.vide || c.faute) {
            c = EnCours();
            return;
        }
        if (!c.date)
            signale(l, enLigne(ligne, QStringLiteral("mouvement sans date")));
        else if (!c.montant)
            signale(l, enLigne(ligne, QStringLiteral("mouvement sans montant")));
        else if (l.mouvements.size() >= MouvementsMaxQIF)
            signale(l, enLigne(ligne, QStringLiteral("trop de mouvements")));
        else
            l.mouvements << c.m;
        c = EnCours();
    }

} // namespace

// Day first, then month: "31/12'24" gives day 31, month 12 and a year that anneeFenetre completes
// from 24. An unreadable date comes back as an empty Variant, which LitQIF tests.
vb::Variant DateQIF(const QString& texte)
{
    static const QRegularExpression motif(QStringLiteral("^\\s*(\\d{1,2})\\s*[/.\\-]\\s*(\\d{1,2})\\s*[/.\\-']\\s*(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch r = motif.match(texte);
    if (!r.hasMatch()) return {};
    const int jour = r.captured(1).toInt();
    const int mois = r.captured(2).toInt();
    int annee = r.captured(3).toInt();
    if (r.captured(3).size() == 2) annee = vb::anneeFenetre(annee);
    // "0050" matches as four digits but gives the year 50, refused here; 30/2/2024 passes these
    // ranges and is stopped by isValid.
    if (mois < 1 || mois > 12 || jour < 1 || annee < 100 || annee > 9999) return {};
    const QDate d(annee, mois, jour);
    if (!d.isValid()) return {};
    return vb::Variant(vb::depuisQDate(d));
}

// On false, montant is left as it was.
bool MontantQIF(const QString& texte, vb::Currency& montant)
{
    QString t = texte;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0xA0));
    t.remove(QChar(0x202F));
    if (t.isEmpty() || t.size() > 24) return false;
    // The last of "," and "." followed by one or two digits is the decimal separator; any other
    // is a thousands separator.
    const int virgule = t.lastIndexOf(QLatin1Char(','));
    const int point = t.lastIndexOf(QLatin1Char('.'));
    const int dernier = std::max(virgule, point);
    QString entier = t;
    QString decimales;
    // "1.234,56" has two digits after its last separator and splits into "1.234" and "56"; "1,234"
    // has three, so it stays whole and is read as 1234.
    if (dernier >= 0 && t.size() - dernier - 1 <= 2 && t.size() - dernier - 1 >= 1) {
        entier = t.left(dernier);
        decimales = t.mid(dernier + 1);
    }
    entier.remove(QLatin1Char(','));
    entier.remove(QLatin1Char('.'));
    bool negatif = false;
    if (entier.startsWith(QLatin1Char('-')) || entier.startsWith(QLatin1Char('+'))) {
        negatif = entier.startsWith(QLatin1Char('-'));
        entier.remove(0, 1);
    }
    static const QRegularExpression chiffres(QStringLiteral("^\\d{1,13}$"));
    static const QRegularExpression deuxChiffres(QStringLiteral("^\\d{0,2}$"));
    // An amount such as ",50" has no integer part and is read as 0.50.
    if (entier.isEmpty()) entier = QStringLiteral("0");
    if (!chiffres.match(entier).hasMatch() || !deuxChiffres.match(decimales).hasMatch()) return false;
    // Currency counts in ten-thousandths, so decimals are padded to four digits: 1234 and "56"
    // give 12340000 + 5600 = 12345600. Thirteen integer digits at most keep the result under
    // 10^17, well inside qint64.
    const qint64 brut = entier.toLongLong() * 10000 + decimales.leftJustified(4, QLatin1Char('0')).toLongLong();
    montant = vb::Currency::fromRaw(negatif ? -brut : brut);
    return true;
}

LectureQIF LitQIF(const QByteArray& octets)
{
    LectureQIF l;
    if (octets.size() > TailleMaxQIF) {
        signale(l, QStringLiteral("Fichier trop volumineux"));
        return l;
    }
    const QStringList lignes = codepage::fromCp1252(octets).split(QLatin1Char('\n'));
    bool entete = false;
    EnCours c;
    int numero = 0;
    for (QString ligne : lignes) {
        ++numero;
        if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
        if (numero == 1 && ligne.startsWith(QChar(0xFEFF))) ligne.remove(0, 1);
        if (ligne.size() > LongueurMaxLigneQIF) {
            signale(l, enLigne(numero, QStringLiteral("ligne trop longue")));
            continue;
        }
        if (ligne.trimmed().isEmpty()) continue;
        // The first line that is not blank has to be the header; any other text there ends the
        // reading.
        if (!entete) {
            if (ligne.trimmed().compare(QStringLiteral("!Type:Bank"), Qt::CaseInsensitive) != 0) {
                signale(l, enLigne(numero, QStringLiteral("en-tête \"!Type:Bank\" attendu")));
                return complete(l);
            }
            entete = true;
            continue;
        }
        const QChar code = ligne.at(0).toUpper();
        const QString valeur = ligne.mid(1).trimmed();
        // Fields that are not read count too: a movement holding nothing but an address is
        // reported as having no date.
        if (code != QLatin1Char('^')) c.vide = false;
        switch (code.unicode()) {
        case u'D':
            c.m.date = DateQIF(valeur);
            c.date = !c.m.date.isEmpty();
            if (!c.date) {
                signale(l, enLigne(numero, QStringLiteral("date illisible \"") + valeur + u'"'));
                c.faute = true;
            }
            break;
        case u'T':
        case u'U':
            // T and U fill the same amount, the later one winning. faute is not cleared by a
            // readable value, so one bad amount discards the movement.
            c.montant = MontantQIF(valeur, c.m.montant);
            if (!c.montant) {
                signale(l, enLigne(numero, QStringLiteral("montant illisible \"") + valeur + u'"'));
                c.faute = true;
            }
            break;
        case u'N':
            c.m.numero = valeur.left(LongueurNumero);
            break;
        case u'P':
            c.m.tiers = valeur;
            break;
        case u'M':
            c.m.memo = valeur;
            break;
        case u'^':
            termine(c, numero, l);
            break;
        case u'!':
            signale(l, enLigne(numero, QStringLiteral("une seule liste de mouvements bancaires est lue")));
            return complete(l);
        default:
            break; // the other fields (address, category, cleared status, splits) are not read
        }
    }
    // The last movement may lack its "^"; when it had one, c is blank and termine adds nothing.
    if (!entete)
        signale(l, QStringLiteral("Fichier vide"));
    else
        termine(c, numero, l);
    return complete(l);
}

bool ImportFichierQIF(const QString& fichier, const QString& journal)
{
    // Each refusal says why, after the common first line.
    const auto refuse = [](const QString& raison) {
        core::MsgBoite(kQifImpossible + u'@' + raison);
        return false;
    };
    const QFileInfo info(win::cheminLinux(fichier));
    if (!info.isFile()) return refuse(QStringLiteral("Fichier introuvable : ") + fichier);
    if (info.size() > TailleMaxQIF)
        return refuse(QStringLiteral("Fichier trop volumineux : %1 octets, %2 au plus").arg(info.size()).arg(TailleMaxQIF));
    const std::optional<QByteArray> octets = win::litFichierOctets(fichier);
    if (!octets) return refuse(QStringLiteral("Fichier illisible : ") + fichier);
    const LectureQIF lecture = LitQIF(*octets);
    if (!lecture.valide()) {
        // The first faults, then how many more.
        constexpr int Montrees = 10;
        QStringList texte = lecture.erreurs.mid(0, Montrees);
        // Counted from nombreErreurs because erreurs may itself be cut short: 13 faults leave 3
        // after the ten shown.
        if (lecture.nombreErreurs > Montrees) texte << autres(lecture.nombreErreurs - Montrees);
        return refuse(texte.join(u'@'));
    }
    if (lecture.mouvements.isEmpty()) return refuse(QStringLiteral("Aucun mouvement dans le fichier"));
    try {
        deferred::Requete rj;
        // Joining with an empty text turns a Null account into "", as CStr fails on Null.
        const QString numCompte = vb::CStr(rj.premiereValeur(QStringLiteral("SELECT CompteBqe FROM Journaux WHERE Code = ")
                                               + rj.texte(journal))
            & vb::Variant(QString()));
        // Being local to the try block, the transaction is destroyed before the handler calls
        // GereErreur. When it cannot start, false is returned with no message from here.
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Releve"), dao::dbOpenTable);
        for (const MouvementQIF& m : lecture.mouvements) {
            rs.AddNew();
            rs(QStringLiteral("CodeEnregistrement")) = vb::Variant(CodeMouvementReleve);
            rs(QStringLiteral("NumCompte")) = numCompte;
            rs(QStringLiteral("Montant")) = vb::Variant(m.montant);
            rs(QStringLiteral("DateValeur")) = m.date;
            rs(QStringLiteral("DateOperation")) = m.date;
            // The space is added just when both parts are present. The cut comes after joining, so
            // a long label loses the end of the memo first.
            const QString libelle = m.tiers.isEmpty() ? m.memo : (m.memo.isEmpty() ? m.tiers : m.tiers + u' ' + m.memo);
            rs(QStringLiteral("Libelle")) = libelle.left(LongueurLibelle);
            rs(QStringLiteral("Reference")) = m.numero;
            rs(QStringLiteral("NumPiece")) = m.numero;
            rs(QStringLiteral("Traite")) = vb::Variant(0);
            rs.Update();
        }
        rs.Close();
        if (!transaction.valide()) {
            core::MsgBoite(kQifProbleme);
            return false;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(kQifProbleme);
        return false;
    }
    return true;
}

} // namespace lettering
