// The declared structure, written out whole (every file, table, field, index, property, initial
// row and relation, in the order of declaration) and compared with the one kept in donnees/: the
// masters a new company is made from and the structure check follow it, so a table that changes
// owner must come out unchanged, byte for byte.

#include "core/schema.h"
#include "platform/vb/variant.h"
#include "session/schema_session.h"
#include "tools/schema/structure.h"

#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace core::schema;

QString valeur(const vb::Variant& v)
{
    if (vb::IsNull(v)) return QStringLiteral("Null");
    if (vb::IsEmpty(v)) return QStringLiteral("Empty");
    return QStringLiteral("%1:%2").arg(vb::VarType(v)).arg(vb::CStr(v));
}

void ecrit(QStringList& l, const QString& retrait, const QList<Propriete>& proprietes)
{
    for (const Propriete& p : proprietes)
        l << QStringLiteral("%1propriete %2 type=%3 %4")
                 .arg(retrait, p.nom)
                 .arg(p.type)
                 .arg(valeur(p.valeur));
}

QString ecrit(const Registre& r)
{
    QStringList l;
    for (const QString& fichier : r.fichiers()) {
        const Base* b = r.base(fichier);
        if (!b) {
            l << QStringLiteral("base %1 (connue, rien de déclaré)").arg(fichier);
            continue;
        }
        l << QStringLiteral("base %1 options=%2").arg(b->fichier).arg(b->optionsCreation);
        for (const Table& t : b->tables) {
            l << QStringLiteral("  table %1 proprietaire=%2").arg(t.nom, t.proprietaire);
            ecrit(l, QStringLiteral("    "), t.proprietes);
            for (const Champ& c : t.champs) {
                l << QStringLiteral(
                    "    champ %1 type=%2 taille=%3 attributs=%4 defaut=[%5] requis=%6 zero=%7")
                         .arg(c.nom)
                         .arg(c.type)
                         .arg(c.taille)
                         .arg(c.attributs)
                         .arg(c.defaut)
                         .arg(c.requis)
                         .arg(c.zeroOk);
                ecrit(l, QStringLiteral("      "), c.proprietes);
            }
            for (const Index& i : t.index) {
                l << QStringLiteral("    index %1 [%2] primaire=%3 unique=%4 ignoreNulls=%5")
                         .arg(i.nom, i.champs)
                         .arg(i.primaire)
                         .arg(i.unique)
                         .arg(i.ignoreNulls);
                ecrit(l, QStringLiteral("      "), i.proprietes);
            }
            for (const QList<vb::Variant>& ligne : t.lignes) {
                QStringList valeurs;
                for (const vb::Variant& v : ligne)
                    valeurs << valeur(v);
                l << QStringLiteral("    ligne ") + valeurs.join(QStringLiteral(" | "));
            }
        }
        for (const Relation& rel : b->relations) {
            QStringList champs;
            for (const auto& [c, e] : rel.champs)
                champs << c + QStringLiteral("=") + e;
            l << QStringLiteral("  relation %1 %2->%3 attributs=%4 %5")
                     .arg(rel.nom, rel.table, rel.tableEtrangere)
                     .arg(rel.attributs)
                     .arg(champs.join(QLatin1Char(',')));
        }
    }
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString attendu(const QString& nom)
{
    QFile f(QStringLiteral(VZ_DONNEES_SCHEMA "/") + nom);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// On a difference, the structure as declared now is left beside the test for the diff.
void compare(const std::function<void(Registre&)>& declare, const QString& nom)
{
    Registre r;
    declare(r);
    const QString obtenu = ecrit(r);
    const QString reference = attendu(nom);
    if (obtenu != reference) {
        QFile f(nom);
        if (f.open(QIODevice::WriteOnly)) f.write(obtenu.toUtf8());
    }
    EXPECT_FALSE(reference.isEmpty()) << qPrintable(nom);
    EXPECT_TRUE(obtenu == reference) << "structure changée: voir " << qPrintable(nom)
                                     << " dans le dossier du test";
}

TEST(StructureDeclaree, LaStructureCompleteResteCelleDeReference)
{
    compare(structure::declareTout, QStringLiteral("structure_complete.txt"));
}

// What the tests of the layers between the session and the owners build a company from.
TEST(StructureDeclaree, LaSocieteDesTestsDeLaSessionResteCelleDeReference)
{
    compare(
        [](Registre& r) {
            session::declareStructureSession(r);
            structure::declareVoisinsSession(r);
        },
        QStringLiteral("structure_session.txt"));
}

} // namespace
