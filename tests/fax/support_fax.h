#pragma once
// What the tests of the send share: a modem fax control played from a script (for each command
// the error codes it ends with, one per use, 0 once the list is used up; each command lasts
// `delai` seconds on the clock of waits; after a send, the speed code and page count given), and
// a fixture with the fax module set up in mode 1 on that control, which queues faxes.

#include "company/poste.h"
#include "core/modbase.h"
#include "fax/fax.h"
#include "fax/pilote.h"
#include "platform/vb/attente.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "tests/print/impression_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QStringList>

namespace fax::test {

class PiloteSimule : public PiloteFax
{
public:
    QMap<int, QList<int>> codes; // per command
    double delai = 0;
    int vitesse = 5;
    int pages = 1;
    bool ouvrable = true;
    bool present = true;

    // What was asked of it.
    QList<int> commandes;
    QStringList numeros;
    QStringList images;
    bool fichierFaxExistait = false; // the temporary fax file existed when the send began

    bool disponible() const override { return present; }
    QString raisonIndisponible() const override { return QStringLiteral("i#Pas de modem sur ce poste."); }
    bool PortOpen() const override { return m_ouvert; }
    void PortOpen(bool ouvert) override { m_ouvert = ouvert && ouvrable; }
    void CommPort(int port) override { m_port = port; }
    int action() override
    {
        if (m_action != 0 && vb::HorlogeAttente::courante().secondes() >= m_fin - 1e-9) m_action = 0;
        return m_action;
    }
    void action(int commande) override
    {
        commandes << commande;
        QList<int>& c = codes[commande];
        m_erreur = c.isEmpty() ? 0 : c.takeFirst();
        if (commande == ActionEmet) fichierFaxExistait = QFileInfo::exists(win::cheminLinux(m_fichierFax));
        m_action = delai > 0 ? commande : 0;
        m_fin = vb::HorlogeAttente::courante().secondes() + delai;
    }
    void FaxSpeed(int) override { }
    void ToneDial(bool) override { }
    void PhoneNumber(const QString& numero) override { numeros << numero; }
    void PageHeaders(bool) override { }
    void PicFileName(const QString& fichier) override { images << fichier; }
    void FaxFileName(const QString& fichier) override { m_fichierFax = fichier; }
    int FaxError() const override { return m_erreur; }
    void FaxError(int code) override { m_erreur = code; }
    int CodeVitesse() const override { return vitesse; }
    int PagesEnvoyees() const override { return pages; }

    int port() const { return m_port; }
    int envois() const { return static_cast<int>(commandes.count(ActionEmet)); }

private:
    bool m_ouvert = false;
    int m_port = 0;
    int m_action = 0;
    double m_fin = 0;
    int m_erreur = 0;
    QString m_fichierFax;
};

// A waiting fax as the tests queue it.
struct FaxEnAttente
{
    QString numero = QStringLiteral("0102030405");
    QString titre = QStringLiteral("Relevé");
    QString concepteur = QStringLiteral("POSTE-A");
    bool mailing = false;
    QByteArray image = QByteArray("pcx");
};

class TelecopieTest : public print::test::ImpressionTest
{
protected:
    void SetUp() override
    {
        print::test::ImpressionTest::SetUp();
        regle("FAXMODE", "1");
        regle("TENTATIVE", "3");
        company::EcritIdentifiant(QStringLiteral("POSTE-A"));
        InitFax();
        ASSERT_FALSE(etatFax().BaseFax.isNothing());
        auto p = std::make_unique<PiloteSimule>();
        modem = p.get();
        installePiloteFax(std::move(p));
    }
    void TearDown() override
    {
        installePiloteFax(nullptr);
        core::FermeBase(etatFax().BaseFax);
        print::test::ImpressionTest::TearDown();
    }
    void regle(const char* cle, const char* valeur)
    {
        EcritParamFax(SectionFax, QString::fromLatin1(cle), QString::fromUtf8(valeur));
        LitReglagesFax();
    }
    QString donnees(const QString& relatif) const { return win::cheminLinux(core::programme().RepDonnees + relatif); }
    // A waiting fax with its picture in "FIC\", each planned a minute after the one before; its IdFax.
    int attente(const FaxEnAttente& fax = {})
    {
        ++m_faxes;
        const QString fichier = QStringLiteral("FIC\\T%1.PCX").arg(m_faxes);
        QDir().mkpath(donnees(QStringLiteral("FIC")));
        QFile f(donnees(fichier));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fax.image);
        f.close();
        dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("NumFax")) = vb::Variant(fax.numero);
        rs(QStringLiteral("DateHeureCreat")) = vb::Variant(vb::Now());
        rs(QStringLiteral("DateHeureEnv")) = vb::Variant(vb::DateVB(vb::Now().serie + m_faxes / 1440.0));
        rs(QStringLiteral("Concepteur")) = vb::Variant(fax.concepteur);
        rs(QStringLiteral("FichierPCX")) = vb::Variant(fichier);
        rs(QStringLiteral("NomTiers")) = vb::Variant(QStringLiteral("Dupont SA"));
        rs(QStringLiteral("TitreFax")) = vb::Variant(fax.titre);
        rs(QStringLiteral("IdTiers")) = vb::Variant(QStringLiteral("DUP"));
        rs(QStringLiteral("Mailing")) = vb::Variant(fax.mailing);
        rs.Update();
        rs.Close();
        return vb::CLng(valeur(QStringLiteral("Select Max(IdFax) from ListeFax")));
    }
    vb::Variant valeur(const QString& sql)
    {
        dao::Recordset rs = etatFax().BaseFax.OpenRecordset(sql, dao::dbOpenSnapshot);
        const vb::Variant v = rs.Eof() ? vb::Variant(vb::Null) : rs(0).Value();
        rs.Close();
        return v;
    }
    int lignes(const QString& table) { return vb::CLng(valeur(QStringLiteral("Select Count(*) from ") + table)); }
    // The value as text, "<Null>" for Null.
    QString texte(const QString& sql)
    {
        const vb::Variant v = valeur(sql);
        return vb::IsNull(v) ? QStringLiteral("<Null>") : vb::CStr(v);
    }

    PiloteSimule* modem = nullptr;

private:
    int m_faxes = 0;
};

} // namespace fax::test
