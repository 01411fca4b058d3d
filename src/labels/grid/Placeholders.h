#pragma once

// Placeholders for the label grid units that are not built yet: none remain.
