#include "tests/parcours/parcours.h"

#include "tests/support/fichiers.h"
#include "tests/support/processus.h"

namespace parcours {

void Parcours::SetUp()
{
    QDir().mkpath(QStringLiteral(VZ_PARCOURS_TEMP));
    m_temp = std::make_unique<QTemporaryDir>(QStringLiteral(VZ_PARCOURS_TEMP "/XXXXXX"));
    ASSERT_TRUE(m_temp->isValid());
    // A local socket's path is short: the print server lives in the system's temporary folder.
    m_impression = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vzimp-XXXXXX"));
    ASSERT_TRUE(m_impression->isValid());
    m_programme = m_temp->filePath(QStringLiteral("programme"));
    m_donnees = m_temp->filePath(QStringLiteral("donnees"));
    ASSERT_TRUE(installe(QStringLiteral("poste1")));
}

QString Parcours::racineOrdinateur(const QString& ordinateur) const
{
    return m_temp->filePath(ordinateur) + QStringLiteral("/machine");
}

QStringList Parcours::environnement(const QString& ordinateur) const
{
    const QString racine = m_temp->filePath(ordinateur);
    QDir().mkpath(racine + QStringLiteral("/session"));
    // The computer's printers are the queues of the journey's own print server (none until a
    // journey starts it), never the machine's.
    return { QStringLiteral("VZ_MACHINE=") + racine + QStringLiteral("/machine"),
        QStringLiteral("VZ_SESSION=") + racine + QStringLiteral("/session"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
        QStringLiteral("VZ_PILOTE=1"), QStringLiteral("CUPS_SERVER=") + dossierImpression() + QStringLiteral("/cups.sock") };
}

QString Parcours::dossierImpression() const
{
    return m_impression->path();
}

bool Parcours::installe(const QString& ordinateur)
{
    vztest::OptionsOutil options;
    options.environnement = environnement(ordinateur);
    const vztest::ResultatOutil r = vztest::lanceOutil(
        QStringLiteral(VZ_INSTALLE), { QStringLiteral("--programme"), m_programme, m_donnees }, options);
    EXPECT_EQ(r.statut, 0) << "installation : " << r.sortie.toStdString() << r.erreur.toStdString();
    return r.statut == 0;
}

std::unique_ptr<Poste> Parcours::demarre(const QString& ordinateur)
{
    // As ./run: the data folder through drive Z:, without its last "\".
    QString dossier = vztest::dossierWindows(m_donnees);
    dossier.chop(1);
    return std::make_unique<Poste>(m_programme + QStringLiteral("/vurezo"), QStringList { QStringLiteral("/CH:") + dossier },
        environnement(ordinateur));
}

QStringList Parcours::lignes(const QString& base, const QString& sql) const
{
    const vztest::ResultatOutil r
        = vztest::lanceOutil(QStringLiteral(VZ_JETSQL), { m_donnees + QLatin1Char('/') + base, sql });
    EXPECT_EQ(r.statut, 0) << sql.toStdString() << " : " << r.erreur.toStdString();
    QStringList l = r.sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!l.isEmpty()) l.removeFirst();
    return l;
}

void Parcours::photographie(Poste& poste, const QString& fenetre, const QString& nom)
{
    // Only when asked: a run of the tests leaves the pictures kept with the notes as they are.
    if (qEnvironmentVariableIsEmpty("VZ_IMAGES")) return;
    QDir().mkpath(QStringLiteral(VZ_IMAGES));
    EXPECT_TRUE(poste.capture(fenetre, QStringLiteral(VZ_IMAGES "/") + nom + QStringLiteral(".png")));
}

} // namespace parcours
