#include "print/moteurscript.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/vb/dates.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/imprimante.h"
#include "print/page.h"

namespace print {

namespace {
    // The verbs that name blocks of the model (their first argument).
    const QStringList VerbesDeBlocs { QStringLiteral("IMPRIMEBLOCS"), QStringLiteral("ENREGISTREDEFINITIONPAGE"),
        QStringLiteral("MODIFBLOC"), QStringLiteral("ASSOCIERLIGNETYPE"), QStringLiteral("HAUTEURBLOCS"),
        QStringLiteral("ESPACEINSUFFISANT"), QStringLiteral("BLOCVIDE"), QStringLiteral("NOMBRELIGNESBLOC"),
        QStringLiteral("NOMBREREPETITIONSBLOC"), QStringLiteral("ATTRIBUTSBLOC") };

    // The first block a block list names: "Detail,(TotalJournal)", "HautPage...BasPage".
    QString premierBloc(const QString& liste)
    {
        QString nom = liste.section(u',', 0, 0).section(QStringLiteral("..."), 0, 0).trimmed();
        nom.remove(u'(');
        nom.remove(u')');
        return nom.trimmed();
    }

    std::shared_ptr<script::Source> source(dao::Recordset rs)
    {
        if (rs.isNothing()) return {};
        return std::make_shared<SourceRecordset>(std::move(rs));
    }

    dao::Database baseDossier()
    {
        return core::base().DbDossier;
    }
} // namespace

SourceRecordset::SourceRecordset(dao::Recordset rs)
    : m_rs(std::move(rs))
{
}

bool SourceRecordset::vide() const
{
    return m_rs.Bof() && m_rs.Eof();
}

void SourceRecordset::LitPremier()
{
    if (!vide()) m_rs.MoveFirst();
}

void SourceRecordset::LitSuivant()
{
    if (!m_rs.Eof()) m_rs.MoveNext();
}

void SourceRecordset::LitPrecedent()
{
    if (!m_rs.Bof()) m_rs.MovePrevious();
}

void SourceRecordset::LitDernier()
{
    if (!vide()) m_rs.MoveLast();
}

bool SourceRecordset::FinSource() const
{
    return m_rs.Eof();
}

bool SourceRecordset::DebutSource() const
{
    return m_rs.Bof();
}

int SourceRecordset::NbEnregistrements() const
{
    // A snapshot counts only the rows it has reached: the count is taken at its end, on a copy.
    if (m_nombre < 0) {
        dao::Recordset copie = m_rs.Clone();
        if (!(copie.Bof() && copie.Eof())) copie.MoveLast();
        m_nombre = static_cast<int>(copie.RecordCount());
    }
    return m_nombre;
}

bool SourceRecordset::Champ(const QString& nom, vb::Variant& valeur) const
{
    // A script names its fields with the same texts row after row: found by those texts first.
    const dao::Field* champ = nullptr;
    for (const auto& [texte, f] : m_champs)
        if (texte.constData() == nom.constData() || texte == nom) {
            champ = &f;
            break;
        }
    if (!champ) {
        if (!m_rs.fields().contains(nom)) return false;
        m_champs.emplace_back(nom, m_rs(nom));
        champ = &m_champs.back().second;
    }
    if (m_rs.Eof() || m_rs.Bof()) {
        switch (champ->Type()) {
        case dao::dbText:
        case dao::dbMemo:
            valeur = vb::Variant(QString());
            break;
        case dao::dbDate:
            valeur = vb::Variant(vb::DateSerial(1980, 1, 1));
            break;
        default:
            valeur = vb::Variant(0);
            break;
        }
        return true;
    }
    valeur = champ->Value();
    return true;
}

QByteArray SourceRecordset::Signet() const
{
    if (m_rs.Eof() || m_rs.Bof() || !m_rs.Bookmarkable()) return {};
    return m_rs.Bookmark();
}

bool SourceRecordset::VaAuSignet(const QByteArray& signet)
{
    if (signet.isEmpty() || !m_rs.Bookmarkable()) return false;
    try {
        m_rs.setBookmark(signet);
    } catch (const vb::Erreur&) {
        return false;
    }
    return true;
}

vb::Variant MoteurScriptEdition::Verbe(const QString& nom, QList<vb::Variant>& args)
{
    const script::EtatScript& s = script::etatScript();
    if (const auto it = s.Verbes.constFind(nom); it != s.Verbes.constEnd()) return (*it)(args);
    if (nom == QLatin1String("SAUTPAGE")) FinPageCourante(); // the lines of an edition without model
    if (nom == QLatin1String("SELECTIONNEIMPRIMANTE")) {
        SelectionneImprimante(vb::CStr(args.value(0)));
        return {};
    }
    if (VerbesDeBlocs.contains(nom) && !args.isEmpty() && etat().Modele.blocs.isEmpty()) {
        // No model is loaded: the block named is none of its blocks.
        vb::leveErreur(script::BlocInconnu, QStringLiteral("Bloc « %1 » inconnu").arg(premierBloc(vb::CStr(args[0]))));
    }
    vb::Variant resultat;
    VerbeDeroulement(nom, args, resultat);
    return resultat;
}

std::shared_ptr<script::Source> MoteurScriptEdition::OuvreRequete(const QString& sql)
{
    dao::Database db = baseDossier();
    if (db.isNothing()) return {};
    return source(db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly));
}

std::shared_ptr<script::Source> MoteurScriptEdition::OuvreTable(const QString& nom)
{
    dao::Database db = baseDossier();
    const QString table = nom.trimmed();
    if (db.isNothing() || table.isEmpty() || table.size() > 64 || table.contains(u']') || table.contains(u'[')) return {};
    for (QChar c : table)
        if (c.unicode() < 32) return {};
    return source(db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table), dao::dbOpenSnapshot, dao::dbReadOnly));
}

std::shared_ptr<script::Source> MoteurScriptEdition::ListeCourante()
{
    SourceEdition* liste = etat().Travail.Source;
    if (!liste) return {};
    dao::Recordset rs = liste->JeuEnregistrements();
    if (rs.isNothing()) return {};
    return source(rs.Clone());
}

bool MoteurScriptEdition::Interrompu()
{
    const Etat& e = etat();
    return e.InterruptionImpression || e.ArretUtilisateur;
}

std::unique_ptr<script::MoteurScript> creeMoteurScriptEdition()
{
    return std::make_unique<MoteurScriptEdition>();
}

} // namespace print
