// velnorclient: an outside client of an automation server, as the other programs of the range
// are. It creates the object of a ProgID (the library the registry gives for it, loaded in this
// process) and drives it by member name, one command per line of its standard input, one answer
// line per command:
//
//   ecrit MEMBRE VALEUR         let property (answers OK)
//   lit MEMBRE                  get property (answers its value)
//   appelle MEMBRE [A|B|...]    method; answers the result, then "|" and each argument as the
//                               call left it (by reference)
//   objet NOM MEMBRE [A|B|...]  keeps the object a property returns under NOM, or a method
//                               when arguments follow (answers OK or RIEN)
//   sur NOM COMMANDE...         runs a command on a kept object instead of the main one
//   libere NOM                  gives a kept object back (answers OK)
//   enregistre CHEMIN           registers a server library (answers OK or ECHEC)
// An error answers "ERREUR <number> <text>". Values are texts; "#V" and "#F" are True and False,
// "#N<number>" a number. The program ends at the end of its input, releasing every object.
//
// Usage: velnorclient [PROGID]   (the object is created at the first command that needs it)

#include "platform/automation/automation.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QApplication>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

vb::Variant valeur(const QString& texte)
{
    if (texte == QLatin1String("#V")) return vb::Variant(true);
    if (texte == QLatin1String("#F")) return vb::Variant(false);
    if (texte.startsWith(QLatin1String("#N"))) return vb::Variant(texte.mid(2).toDouble());
    return vb::Variant(texte);
}

// "A|B|C": the arguments of a call; "" none.
QList<vb::Variant> valeurs(const QString& liste)
{
    QList<vb::Variant> arguments;
    if (!liste.isEmpty())
        for (const QString& a : liste.split(u'|'))
            arguments.append(valeur(a));
    return arguments;
}

QString texte(const vb::Variant& v)
{
    if (v.kind() == vb::Kind::Boolean) return vb::CBool(v) ? QStringLiteral("#V") : QStringLiteral("#F");
    if (v.isEmpty() || v.isNull()) return {};
    return vb::CStr(v);
}

void repond(const QString& ligne)
{
    // The company list separates its entries with the character 255: shown as "¤" on one line.
    QString l = ligne;
    l.replace(QChar(255), QStringLiteral("¤"));
    std::cout << l.toStdString() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    // A program with windows, as the clients of the range are: the server may show its messages.
    QApplication application(argc, argv);
    const QString progId = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("VELNOR.ClsProjet");
    automation::Objet principal;
    QHash<QString, automation::Objet> objets;

    std::string entree;
    while (std::getline(std::cin, entree)) {
        QString ligne = QString::fromStdString(entree);
        if (ligne.endsWith(u'\r')) ligne.chop(1);
        if (ligne.trimmed().isEmpty()) continue;
        try {
            automation::Objet cible;
            QString commande = ligne.section(u' ', 0, 0);
            QString reste = ligne.section(u' ', 1);
            if (commande == QLatin1String("enregistre")) {
                repond(automation::EnregistreServeur(reste) ? QStringLiteral("OK") : QStringLiteral("ECHEC"));
                continue;
            }
            if (commande == QLatin1String("libere")) {
                objets.remove(reste);
                repond(QStringLiteral("OK"));
                continue;
            }
            if (commande == QLatin1String("sur")) {
                cible = objets.value(reste.section(u' ', 0, 0));
                commande = reste.section(u' ', 1, 1);
                reste = reste.section(u' ', 2);
            } else {
                if (principal.IsNothing()) principal = automation::CreateObject(progId);
                cible = principal;
            }
            if (commande == QLatin1String("ecrit")) {
                cible.ecrit(reste.section(u' ', 0, 0), valeur(reste.section(u' ', 1)));
                repond(QStringLiteral("OK"));
            } else if (commande == QLatin1String("lit")) {
                repond(texte(cible.lit(reste)));
            } else if (commande == QLatin1String("appelle")) {
                const QString membre = reste.section(u' ', 0, 0);
                const QString liste = reste.section(u' ', 1);
                QList<vb::Variant> arguments = valeurs(liste);
                QString r = texte(cible.appelle(membre, arguments));
                for (const vb::Variant& a : std::as_const(arguments))
                    r += u'|' + texte(a);
                repond(r);
            } else if (commande == QLatin1String("objet")) {
                const QString membre = reste.section(u' ', 1, 1);
                const QString liste = reste.section(u' ', 2);
                QList<vb::Variant> arguments = valeurs(liste);
                const automation::Objet o
                    = liste.isEmpty() ? cible.litObjet(membre) : cible.appelleObjet(membre, arguments);
                objets.insert(reste.section(u' ', 0, 0), o);
                repond(o.IsNothing() ? QStringLiteral("RIEN") : QStringLiteral("OK"));
            } else {
                repond(QStringLiteral("?"));
            }
        } catch (const vb::Erreur& e) {
            repond(QStringLiteral("ERREUR ") + QString::number(e.numero()) + u' ' + e.description());
        }
    }
    objets.clear();
    principal = automation::Objet();
    return 0;
}
