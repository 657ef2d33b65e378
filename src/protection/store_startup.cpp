/*
 * Passes appDir, the delivered pld.dat and the default pass phrases to OpenProcessDatabase.
 */
#include "protection/store_startup.h"

#include "platform/app_dir.h"

StoreOpening openProgramProcessDatabase(const std::string& appDir) {
    return OpenProcessDatabase(appDir, findDeliveredFile("pld.dat"), defaultStorePassPhrases());
}
