#pragma once

#include "foundation/windows/documents/DocumentLineServices.h"

class Tdata;

// Product and supplier look-ups and pickers for the purchase documents' lines and heads.
DocumentLineServices purchaseLineServices(Tdata &data);
