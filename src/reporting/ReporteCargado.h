#pragma once

#include "reporting/DocumentoReporte.h"
#include "reporting/ErrorReporte.h"
#include "reporting/Plantilla.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::reporte {

class ConsultaReporte;

// A template opened into a report slot: its record-selection formula, its
// formula fields and its title, and the pages computed from them on first
// use. What a report procedure or the launcher writes here is kept as
// data; nothing of it reaches SQL but the translated, bound selection.
class ReporteCargado
{
public:
    ReporteCargado();
    ~ReporteCargado();
    ReporteCargado(const ReporteCargado &) = delete;
    ReporteCargado &operator=(const ReporteCargado &) = delete;

    // Opens a template file (or resource). Throws ErrorReporte
    // (PlantillaNoDisponible, PlantillaInvalida); the report stays empty then.
    void abrir(const QString &ruta);
    bool abierto() const { return m_plantilla != nullptr; }
    const PlantillaReporte *plantilla() const { return m_plantilla.get(); }

    // Binds the report to the program's own connection. Throws ErrorReporte
    // when the data source's columns cannot be read; every later use of the
    // report then throws that failure again, not one of its own.
    void conectar(const Database &db);

    // The selection, in the report tool's syntax. It is translated at once;
    // a formula the engine cannot translate throws ErrorReporte(FormulaInvalida)
    // and the report then shows that error instead of any row. Without a
    // template it is only kept.
    void setFormulaSeleccion(const QString &formula);
    const QString &formulaSeleccion() const { return m_formula; }

    // The template's formula fields, in the template's order.
    QStringList camposFormula() const;
    // Writes a field the template has (exact name as camposFormula gives it):
    // a text field gets the text as it is, a formula field the formula.
    void setCampoFormula(const QString &nombre, const QString &valor);
    QString campoFormula(const QString &nombre) const;

    void setTitulo(const QString &titulo);
    const QString &titulo() const { return m_titulo; }

    // The date and time printed on the pages (default: when first computed).
    void setFechaImpresion(const QDateTime &dt);

    // The pages. Computes the data on first use. Throws ErrorReporte.
    const DocumentoReporte &documento();
    // The same report laid out on another page (a printer's paper).
    std::unique_ptr<DocumentoReporte> documentoPara(const QPageLayout &diseno);

private:
    void invalidar();
    void calcularDatos();
    // Throws why the report has no query.
    [[noreturn]] void sinConsulta() const;

    std::shared_ptr<const PlantillaReporte> m_plantilla;
    const Database *m_db = nullptr;
    std::unique_ptr<ConsultaReporte> m_consulta;
    std::optional<ErrorReporte> m_errorConexion;
    QString m_formula;
    std::optional<ErrorReporte> m_errorFormula;
    QHash<QString, QString> m_campos; // lower-case name -> text or formula
    QString m_titulo;
    QDateTime m_impresion;
    std::shared_ptr<const DatosReporte> m_datos;
    std::unique_ptr<DocumentoReporte> m_documento;
};

} // namespace norvane::reporte
