#pragma once

#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reports/control/ContextoControl.h"
#include "reports/health/RangosEdad.h"

#include <QString>
#include <memory>

namespace norvane::prueba {

// A small department: two regionals, three municipalities, two providers,
// affiliation bases with a contributor, a beneficiary, two subsidised
// affiliates (one not active) and the survey, RIPS users of every group
// (one linked person reported in two remissions), and their consultations,
// procedures, emergencies, hospitalisations and invoices of 2024, with the
// readmission cases of the control reports. A row of another operator
// stands in the billing consolidation.
class PruebaControl : public PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }
    void SetUp() override;

    static inline const QString kIps1 = QStringLiteral("050010000101");
    static inline const QString kIps2 = QStringLiteral("050880000201");
    // Eight characters, the widest operator code.
    static inline const QString kOperador = QStringLiteral("OPERADO8");
    static inline const QString kOtroOperador = QStringLiteral("OTRO");

    // The context of a builder, for kOperador, period 2024, no criterion,
    // the standard age groups.
    control::ContextoControl &contexto() { return *m_contexto; }
    // Runs the identification of linked users.
    void identificar();
    // Loads only one row of text values into a table.
    QVariant escalar(const QString &sql, const QVariantList &valores = {}) { return db().escalar(sql, valores); }

    MensajesDePrueba mensajes;
    salud::ModeloRangos rangos;
    std::unique_ptr<reporte::ControlReportes> control;
    QStringList fallas; // the launcher's failures
    int visores = 0;    // times the viewer was shown

private:
    std::unique_ptr<control::ContextoControl> m_contexto;
};

} // namespace norvane::prueba
