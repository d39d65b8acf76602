#pragma once
// The exchange engine's work in the calling process: the engine library QORECX is this behind its
// C interface, and test fixtures register it as the engine (no library to load). Its folder holds
// the ECX schema (ecx.xsd) and the converter plug-ins; a plug-in path elsewhere is refused.

#include "exchange/moteurechange.h"

#include <memory>

namespace exchange {

class EcrivainECX;

class MoteurLocal : public MoteurEchange
{
public:
    explicit MoteurLocal(const QString& dossier);
    ~MoteurLocal() override;

    int Create_XmlWriter(const QString& fichier) override;
    bool XmlWriter_AddStartTag(int ecrivain, const QString& element) override;
    bool XmlWriter_AddAttributeToStartTag(int ecrivain, const QString& element, const QString& attribut,
        const QString& valeur) override;
    bool XmlWriter_AddEndTag(int ecrivain, const QString& element) override;
    bool Delete_XmlWriter(int ecrivain) override;
    bool IsFileImportByEcx(const QString& fichier) override;
    bool IsImportable(const QString& greffon) override;
    bool IsExportable(const QString& greffon) override;
    bool IsFileImportBy(const QString& greffon, const QString& fichier) override;
    QString GetNomLongImp(const QString& greffon) override;
    QString GetNomLongExp(const QString& greffon) override;
    QString GetNomFichier(const QString& greffon) override;
    QString GetNomFiltre(const QString& greffon) override;
    bool ConvertFile2Ecx(const QString& greffon, const QString& source, const QString& cible) override;
    bool ConvertEcx2File(const QString& greffon, const QString& source, const QString& cible) override;
    bool ConvertEcx2Ecr(const QString& fichier, const QString& dossier) override;
    bool VerifyEcxByXSD(const QString& fichier, QString& message) override;
    QString ErreurConversion() override { return m_erreurConversion; }
    bool GetObjBalance(const QString& greffon, const QString& item, QString& libelle, QString& valeur,
        QString& format) override;

    // The reason of the writer's last failure.
    QString erreurEcrivain() const;

private:
    EcrivainECX* ecrivain(int poignee) const;
    bool marqueur(const QString& greffon, const char* nom) const;
    QString texte(const QString& greffon, const char* nom) const;
    bool convertit(const QString& greffon, const char* nom, const QString& source, const QString& cible) const;

    QString m_dossier;
    std::unique_ptr<EcrivainECX> m_ecrivain;
    int m_poignee = 0;
    int m_derniere = 0;
    QString m_erreur;
    mutable QString m_erreurConversion;
};

} // namespace exchange
