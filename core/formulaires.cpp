#include "core/formulaires.h"

#include "core/ini.h"
#include "core/journal.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/vb/nombres.h"

#include <cmath>

namespace core {

void SablierDebut(const QString& texte)
{
    ecran().PointeurSouris(PointeurSablier);
    AfficheStatut(QStringLiteral("Veuillez patientez Svp... ") + texte);
}

void SablierFin()
{
    ecran().PointeurSouris(PointeurDefaut);
    AfficheStatut(QString());
}

QString TronqueTexte(int n, const QString& texte)
{
    return texte.size() > n ? texte.left(std::max(0, n)) : texte;
}

QString CompleteZeros(const QString& texte, int n, bool aGauche)
{
    const QString t = texte.trimmed();
    if (aGauche) return QString(QString(std::max(0, n), QLatin1Char('0')) + t).right(std::max(0, n));
    return t.size() >= n ? t : t + QString(n - t.size(), QLatin1Char('0'));
}

QString SansAccents(const QString& texte)
{
    static const QString accents = QStringLiteral("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ");
    static const QString lettres = QStringLiteral("AAAAAACEEEEIIIINOOOOOUUUUY");
    QString t = texte.toUpper();
    for (QChar& c : t)
        if (const qsizetype i = accents.indexOf(c); i >= 0) c = lettres.at(i);
    return t;
}

int NombreDecimales(const QString& valeur, int decimalesDossier)
{
    if (valeur.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) return decimalesDossier;
    return static_cast<int>(std::trunc(vb::Val(valeur)));
}

QString LitValeurIni(const QString& fichier, const QString& section, const QString& cle)
{
    QString valeur;
    LitProfil(section, cle, QString(), valeur, 501, fichier);
    return valeur;
}

void JournaliseTexte(const QString& texte)
{
    OuvreJournal();
    EcritJournal(texte);
    FermeJournal();
}

} // namespace core
