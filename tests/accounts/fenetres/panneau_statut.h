#pragma once
// The main window's status label, as the window tests read it (core::TexteStatut).

#include "core/statut.h"

class PanneauStatutScript : public core::PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& texte) override { m_texte = texte; }

private:
    QString m_texte;
};
