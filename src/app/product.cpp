/*
 * Sets the global web addresses to the built-in ones at start-up.
 */
#include "app/product.h"

ProductLinks Links = builtInLinks(productWebHost());
