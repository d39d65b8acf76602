#pragma once
// A record card as a list's "&Créer" (or F7) reaches it in the window tests: it notes each code
// it is asked for with its mode ("code/mode"), and "saves" a new record with `sql`, whose code
// `code` it then gives back as the code shown.

#include "core/modbase.h"
#include "lists/proprietaires.h"

#include <QStringList>

class FicheCreee : public lists::FicheDeListe
{
public:
    FicheCreee(QStringList& demandes, QString fenetre, QString sql, QString code)
        : m_demandes(demandes)
        , m_fenetre(std::move(fenetre))
        , m_sql(std::move(sql))
        , m_code(std::move(code))
    {
    }
    QString FenetreFiche() const override { return m_fenetre; }
    bool ChargeFiche(const QString& code, int mode) override
    {
        m_demandes << code + u'/' + QString::number(mode);
        return true;
    }
    void MontreFiche(const QString&) override
    {
        core::base().DbDossier.Execute(m_sql);
        m_montre = m_code;
    }
    QString CodeMontre() const override { return m_montre; }

private:
    QStringList& m_demandes;
    QString m_fenetre, m_sql, m_code, m_montre;
};
