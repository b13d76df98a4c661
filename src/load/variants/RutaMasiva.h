#pragma once

#include "load/readers/LectorDatos.h"

namespace norvane {

// The bulk path of the consolidated load, in process: each provider data
// file goes through the record checks and the writers of every load, in
// the file's one transaction, framed in the process log by
//   "     Cargue Rips Masivo: Iniciando Carga Total <XX>"
//   "     Cargue Rips Masivo: Procesamiento de Datos <XX>"
//   ... the file's records ...
//   the file's own inserted, repeated and rejected counts (58-character
//   labels), in place of the totals
//   "     Cargue Rips Masivo: Finalizado Procesamiento <XX>" ("Usuarios"
//   for the users file).
// A file that cannot be stored or read to its end is rolled back, the step
// log says "      Error En Proceso: Error en Cargue Masivo del Archivo
// (<file>) " and the set's reader ends.
//
// It applies to provider sets of a run with the variant's bulk path, the
// consolidated flag, load kind 4 and the letter "G".
class RutaMasiva : public RutaArchivo
{
public:
    bool aplica(const LoadContext &ctx, Estructura estructura) const override;
    void iniciar(LoadContext &ctx, TipoArchivo tipo) override;
    void terminar(LoadContext &ctx, TipoArchivo tipo) override;
    void fallar(LoadContext &ctx, const QString &archivo) override;
};

} // namespace norvane
