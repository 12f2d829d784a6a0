#include "app/VORNData.h"

VORNData::VORNData() : m_currDate(QDateTime::currentDateTime()) {}
