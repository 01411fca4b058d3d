#pragma once

// Placeholder for the report generator that is not built yet: it reports success.
bool RPT_Generator_Init();
