#pragma once

#include "load/checks/ResultadoRegistro.h"

#include <QHash>
#include <memory>

namespace norvane {

class LoadContext;
class SqlQuery;
class TransaccionArchivo;

extern const QString kMsgEstructuraAM; // "Error de Estructura, Numero de Campos mayor al esperado"

// The failed records of contracted loads (AdicionaNoAceptados<XX>): a
// provider-layout record that failed its check is kept, with its messages,
// in the failed-record twin of its table (Rips_Servicios_Facturados_CM,
// Rips_Usuario_CM, Rips_Consulta_CM, Rips_Procedimiento_CM, Rips_Urgencia_CM,
// Rips_Hospitalizacion_CM, Rips_Medicamentos_CM, Rips_Otros_Servicios_CM).
//
// The row has the values of the accepted row in the same places, but every
// field is the text as read (trimmed; no conversion, no translation); a
// short line is filled with empty texts up to the layout's fields. The
// record's messages ("@@"-joined) go to Errores_Registro, with what the
// writer adds: a line with more fields than its layout keeps the layout's
// fields and adds "&&Número de campos excede el esperado " once (the
// medicine writer adds its structure message for each extra field
// instead). Dates of the row are ISO texts ("yyyy-MM-dd", "yyyy-MM-dd
// HH:mm:ss").
//
// A failure is written to the step log; the load goes on.
class AlmacenFallidos
{
public:
    explicit AlmacenFallidos(LoadContext &ctx);
    ~AlmacenFallidos();

    // True when this record is one the load keeps (contracted load, a load
    // that keeps them, provider layout, a file type that has a twin).
    bool aplica(const ResultadoRegistro &r) const;
    // Stores it; true when a row was written. tx: the file's transaction.
    bool guardar(const ResultadoRegistro &r, TransaccionArchivo *tx);

    // The messages the twin row carries for this record.
    static QString errores(const ResultadoRegistro &r, int campos);

private:
    LoadContext &m_ctx;
    QHash<int, std::shared_ptr<SqlQuery>> m_inserciones;
};

} // namespace norvane
