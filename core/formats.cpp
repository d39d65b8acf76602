#include "core/formats.h"
#include "core/processus.h"

#include <QHash>

namespace core {

FormatsMontant& formatsMontant()
{
    return processus().etat<FormatsMontant>();
}

QString TraduitFormat(const QString& format)
{
    static const QHash<QString, QString> fixes {
        { QStringLiteral("{TYPEP}"), QStringLiteral("'&Comptant;&Net;Net &Le;Fin de &Décade;&Fin de Mois;Fin de &Mois Le") },
        { QStringLiteral("{MODEP}"),
            QStringLiteral("'&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;&L.C.R.;L.C.&R. papier;&Traite") },
        { QStringLiteral("{MODEP_PC}"), QStringLiteral("'&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement") },
        { QStringLiteral("{TYPEJOU}"), QStringLiteral("'&Achat;&Vente;&Trésorerie;Opérations &Diverses") },
        { QStringLiteral("{SENS}"), QStringLiteral("'1,D:Débit;:Crédit") },
        { QStringLiteral("{SIGNE}"), QStringLiteral("'1,+:+;:-") },
        { QStringLiteral("{%}"), QStringLiteral("#,0.00;;#") },
        { QStringLiteral("{%0}"), QStringLiteral("#,0.00") },
        { QStringLiteral("{MODERAPP}"), QStringLiteral("'&Compte;Con&trepartie") },
        { QStringLiteral("{REGFISCAL}"), QStringLiteral("'Régime &Normal;Régime &Simplifié") },
        { QStringLiteral("{REGIMEFISCAL}"), QStringLiteral("'Régime &Normal;Régime &Simplifié") },
        { QStringLiteral("{CATEGORIEAV}"), QStringLiteral("'0:France;1:Corse;2:CEE Intracommunautaire;3:DOM-TOM;4:Export") },
        { QStringLiteral("{TYPETAUXTVA}"), QStringLiteral("'1:Normal;2:Réduit;3:Autre Taux 1;4:Autre Taux 2;5:Autre Taux 3") },
        { QStringLiteral("{TYPETVA}"), QStringLiteral("'&Collectée; &Déductible") },
        { QStringLiteral("{DATE}"), QStringLiteral("dd/mm/yyyy") },
    };
    const QString code = format.toUpper();
    if (const auto i = fixes.find(code); i != fixes.end()) return *i;
    if (code == QLatin1String("{MONTANT}")) return formatsMontant().FormatMontant;
    if (code == QLatin1String("{MONTANT0}")) return formatsMontant().FormatMontant0;
    if (code == QLatin1String("{SECURISE}")) return QStringLiteral("\\*\\*") + formatsMontant().FormatMontant;
    return format;
}

} // namespace core
