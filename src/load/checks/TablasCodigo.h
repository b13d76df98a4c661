#pragma once

#include "common/ClaveTexto.h"
#include "common/ConjuntosCodigos.h"

#include <QHash>
#include <QList>
#include <QString>
#include <limits>
#include <optional>

namespace norvane {

class LoadContext;

// A set of codes that compares without regard to letter case, as the code
// tables do. Look-ups by QStringView cost no allocation.
class ConjuntoTexto
{
public:
    void agregar(const QString &codigo);
    bool contiene(QStringView codigo) const { return m_indice.contains(ClaveTexto{codigo}); }
    qsizetype tamano() const { return m_indice.size(); }

private:
    QList<QString> m_textos; // owns the characters the index views
    QHash<ClaveTexto, qsizetype> m_indice;
};

// A map from code to a value, compared without regard to letter case; the
// first value stored under a code wins.
template<typename V>
class MapaTexto
{
public:
    void agregar(const QString &codigo, V valor)
    {
        if (m_indice.contains(ClaveTexto{codigo}))
            return;
        m_textos.append(codigo);
        m_valores.append(std::move(valor));
        m_indice.insert(ClaveTexto{m_textos.last()}, m_valores.size() - 1);
    }
    const V *buscar(QStringView codigo) const
    {
        const auto it = m_indice.constFind(ClaveTexto{codigo});
        return it == m_indice.cend() ? nullptr : &m_valores.at(*it);
    }
    qsizetype tamano() const { return m_valores.size(); }

private:
    QList<QString> m_textos;
    QList<V> m_valores;
    QHash<ClaveTexto, qsizetype> m_indice;
};

// What a diagnosis code says about the people it applies to. A limit or code
// that the table leaves empty (NULL) places no restriction.
struct LimitesDiagnostico
{
    static constexpr double kSinLimite = std::numeric_limits<double>::quiet_NaN();
    // CIE-10: units 1 hours, 2 days, 3 months, 4 years; CIE-9: no units,
    // limits in years.
    int tipoEdadInicial = 0;
    double edadInicial = kSinLimite;
    int tipoEdadFinal = 0;
    double edadFinal = kSinLimite;
    // 0 males only, 1 females only, anything else (-1 for NULL) no restriction.
    int sexo = -1;
};

// The code tables the validators ask, read once per run and kept in memory
// for that run only. Filled by CargarClases and cargarTablasValidacion; tests
// and benchmarks fill them by hand.
struct TablasCodigo
{
    // The five code sets of the load (filled by CargarClases).
    TipoDocs tipoDocs;
    Municipios municipios;
    AdmsSalud admsSalud;
    CausaExterna causaExterna;
    TipoConsulta tipoConsulta;

    // Procedure and consultation codes: Cups by its six-digit code, with its
    // section (Cod_seccion; empty for NULL); Soat, Mapipos and TarifaISS by
    // code text.
    MapaTexto<QString> cups;
    ConjuntoTexto soat;
    ConjuntoTexto mapipos;
    ConjuntoTexto iss;
    // Diagnoses of the current (Diagnostico, without "0000") and the older
    // coding (DiagnosticoCIE9).
    MapaTexto<LimitesDiagnostico> cie10;
    MapaTexto<LimitesDiagnostico> cie9;
    // Medicines, and the translation of old codes (Medicamento1830: code ->
    // Cod_Medicamento228).
    ConjuntoTexto medicamentos;
    MapaTexto<QString> medicamentos1830;
};

// Fills the five code sets of ctx.codigos from the code tables of ctx.db,
// each set only while it is empty, showing "Cargando tipos de documento..."
// and the other texts in the status bar. A repeated code is left out and
// logged in the step log. Returns the empty text, or the message of a code
// table that could not be read: the run must not go on without its code
// sets.
QString CargarClases(LoadContext &ctx);

// Reads the other code tables of the validators into ctx.codigos (Cups,
// Soat, Mapipos, TarifaISS, Diagnostico, DiagnosticoCIE9, Medicamento,
// Medicamento1830). Returns the empty text or the message of the table that
// failed.
QString cargarTablasValidacion(LoadContext &ctx);

// Both, as run control calls them at the start of a run.
QString cargarCodigosCarga(LoadContext &ctx);

} // namespace norvane
