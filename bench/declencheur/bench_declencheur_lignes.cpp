// Writing voucher lines with, per line, one run of a trigger action, against writing the same lines
// without it, in the same run, on the same company. Both sides write vouchers of ten lines through
// EcritPiece as a batch writer does (inside the workstation-wide bracket, committed every 200
// lines); on the trigger's side each line written then gets its label into the trigger context and
// the current trigger's first action runs (DeclencheEvenement "1"): ten lines of script, a loop of
// ten turns, text functions and one call of the host (Ctx.GetVar). Each side starts from the same
// empty tables. Prints both times and the ratio (with / without; target 2). Run on demand:
//   bench_declencheur_lignes [lines, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/modbase.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "server/serveur.h"
#include "triggers/declencheurs.h"
#include "triggers/hote.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kLignesParPiece = 10;

const char* const kComptes[] = { "411000", "706000", "706100", "445710" };

// The action: the line's label from the context, a loop of ten turns over its characters, text
// functions, and what it made kept in two script globals the bench checks.
const char* const kAction = "l = Ctx.GetVar(\"Libelle\")\n"
                            "c = 0\n"
                            "For i = 1 To 10\n"
                            "    c = c + Asc(Mid(l & \"0123456789\", i, 1))\n"
                            "Next\n"
                            "t = UCase(Left(l, 7)) & \"-\" & Right(l, 4)\n"
                            "If InStr(1, t, \"FACTURE\", 1) = 0 Then c = -c\n"
                            "t = Replace(Trim(t), \" \", \"_\") & \"/\" & CStr(c)\n"
                            "Nombre = Nombre + 1\n"
                            "Dernier = t\n";

// What the action leaves in Dernier for a label.
QString attendu(const QString& libelle)
{
    const QString s = libelle + QStringLiteral("0123456789");
    int c = 0;
    for (int i = 0; i < 10; ++i)
        c += s.at(i).unicode();
    QString t = libelle.left(7).toUpper() + u'-' + libelle.right(4);
    if (!t.contains(QLatin1String("FACTURE"), Qt::CaseInsensitive)) c = -c;
    return t.trimmed().replace(u' ', u'_') + u'/' + QString::number(c);
}

QString libelle(int ligne)
{
    return QStringLiteral("Facture %1").arg(ligne);
}

QList<entry::LigneEcriture> lignesPiece(int premiere)
{
    QList<entry::LigneEcriture> l;
    for (int k = 0; k < kLignesParPiece; ++k) {
        entry::LigneEcriture x;
        entry::InitLigneEcriture(x);
        x.Compte = QString::fromLatin1(kComptes[k == 0 ? 0 : 1 + k % 3]);
        x.Sens = k == 0 ? 1 : -1;
        x.Montant = vb::Currency::fromDouble(k == 0 ? 90.0 * (kLignesParPiece - 1) : 90.0);
        x.Reference = QStringLiteral("FA%1").arg(premiere / kLignesParPiece);
        x.LibManu = libelle(premiere + k);
        l << x;
    }
    return l;
}

// One side's processor time, in ms: the vouchers written as a batch writer of the program does,
// inside the workstation-wide bracket committed every 200 lines; `parLigne` runs after each line
// written (nullptr: nothing). False in `ok` when a voucher or a commit was refused.
double ecrit(int pieces, const std::function<void(const entry::LigneEcriture&)>& parLigne, bool& ok)
{
    dao::Database& db = core::base().DbDossier;
    db.Execute(QStringLiteral("DELETE FROM Ecritures"));
    db.Execute(QStringLiteral("DELETE FROM EcrEnt"));
    const double debut = vzbench::cpuMs();
    company::TransactionPoste lot;
    if (!lot.debutee()) {
        ok = false;
        return 0;
    }
    long compteur = 0;
    for (int i = 0; i < pieces; ++i) {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VE");
        e.Date = vb::DateSerial(2007, 3, 1 + i % 28);
        QList<entry::LigneEcriture> l = lignesPiece(i * kLignesParPiece);
        if (!entry::EcritPiece(e, l)) ok = false;
        for (const entry::LigneEcriture& x : l) {
            if (parLigne) parLigne(x);
            core::ValideParPaquet(compteur);
        }
    }
    if (!lot.valide()) ok = false;
    return vzbench::cpuMs() - debut;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lignes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int pieces = std::max(1, lignes / kLignesParPiece);
    const int total = pieces * kLignesParPiece;
    const QString nom = QStringLiteral("%1 lignes d'écriture, une action par ligne").arg(total);
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(nom, QStringLiteral("poste non connecté"));
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes', 'V', 'A')"));
        for (const char* c : kComptes)
            db.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte')").arg(QLatin1String(c)));

        declencheurs::DefinitDeclencheur(QStringLiteral("LIGNES"), QStringLiteral("ResultatCondition = True"),
            QString::fromLatin1(kAction));
        QString pourquoi;
        bool ok = true;
        double avec = 1e300, sans = 1e300;
        for (int tour = 0; tour < 2 && ok && pourquoi.isEmpty(); ++tour) {
            // A fresh engine each round; the program's scope the lines are handed in.
            declencheurs::PrepareMoteurScript();
            declencheurs::DclClsContext& ctx = declencheurs::HoteScript()->Ctx();
            ctx.Push();
            int erreurs = 0;
            QString premiere;
            const auto action = [&](const entry::LigneEcriture& l) {
                ctx.SetVar(QStringLiteral("Libelle"), vbscript::Valeur(l.LibManu));
                declencheurs::DeclencheEvenement(QStringLiteral("1"));
                if (declencheurs::ErreurCourante().presente() && erreurs++ == 0)
                    premiere = declencheurs::ErreurCourante().description;
            };
            avec = std::min(avec, ecrit(pieces, action, ok));
            sans = std::min(sans, ecrit(pieces, nullptr, ok));
            ctx.Pop();
            const vbscript::Valeur n = declencheurs::EvalueExpression(QStringLiteral("Nombre"));
            const vbscript::Valeur dernier = declencheurs::EvalueExpression(QStringLiteral("Dernier"));
            if (erreurs)
                pourquoi = QStringLiteral("%1 actions en erreur (%2)").arg(erreurs).arg(premiere);
            else if (vb::CLng(n.v) != total || vb::CStr(dernier.v) != attendu(libelle(total - 1)))
                pourquoi = QStringLiteral("les actions n'ont pas donné ce qui est attendu (%1, « %2 »)")
                               .arg(vb::CStr(n.v), vb::CStr(dernier.v));
        }
        if (!ok) pourquoi = QStringLiteral("une pièce a été refusée");
        declencheurs::LibereScript();
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        if (!pourquoi.isEmpty()) return vzbench::echec(nom, pourquoi);
        std::printf("%-50s avec %9.1f ms   sans %9.1f ms   rapport %5.2f (cible <= 2)\n", qPrintable(nom), avec, sans,
            avec / sans);
        vzbench::mesure("lignes d'écriture avec une action", avec / sans, 2.0);
        return 0;
    } catch (const vb::Erreur& e) {
        return vzbench::echec(nom, QStringLiteral("erreur %1 : %2").arg(e.numero()).arg(e.description()));
    }
}
